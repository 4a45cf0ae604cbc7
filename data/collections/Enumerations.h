#pragma once

#include <vector>

#include "core/text/String.h"
#include "data/collections/IEnum.h"

namespace tavo {

P<IEnum> makeEmptyEnum();

// The next element, or null when that is no string. Throws CEndOfEnumError past the end.
P<IString> nextString(const P<IConstEnum>& elements);
P<IString> nextString(const P<IEnum>& elements);

// The rest of an enumeration, in its order: an element that is no string reads as null.
std::vector<String> readStrings(const P<IConstEnum>& strings);

} // namespace tavo
