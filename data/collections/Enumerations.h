#pragma once

#include "core/text/IString.h"
#include "data/collections/IEnum.h"

namespace tavo {

P<IEnum> makeEmptyEnum();

// The next element, or null when that is no string. Throws CEndOfEnumError past the end.
P<IString> nextString(const P<IConstEnum>& elements);
P<IString> nextString(const P<IEnum>& elements);

} // namespace tavo
