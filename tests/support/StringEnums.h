#pragma once

#include <vector>

#include "data/collections/Enumerations.h"

// Enumerations of strings as vectors, which matchers can compare.
namespace tavo {

// Reads what is left of `strings`.
inline std::vector<String> readStrings(const P<IConstEnum>& strings) {
    std::vector<String> result;
    while (strings->hasMoreElements())
        result.push_back(nextString(strings));
    return result;
}

} // namespace tavo
