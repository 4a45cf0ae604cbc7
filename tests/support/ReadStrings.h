#pragma once

#include <vector>

#include "core/text/String.h"
#include "data/collections/Enumerations.h"

namespace tavo {

// The rest of an enumeration, in its order, to compare with a list: an element that is no string reads as null.
inline std::vector<String> readStrings(const P<IConstEnum>& strings) {
    std::vector<String> result;
    while (strings->hasMoreElements())
        result.push_back(nextString(strings));
    return result;
}

} // namespace tavo
