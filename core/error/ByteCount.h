#pragma once

#include <cstdint>

#include "core/error/Errors.h"

// The checks on counts of bytes, which are ints wherever they cross an interface.
namespace tavo {

// `argument` and `method` are literals that name the culprit.
inline void requireNotNegative(int count, const char* argument, const char* method) {
    if (count < 0)
        throw CInvalidArgError(argument, method);
}

// Narrows a size that was worked out in 64 bits.
inline int toByteCount(int64_t size) {
    if (size > INT32_MAX)
        throw COutOfmemoryException(nullString, size);
    return static_cast<int>(size);
}

} // namespace tavo
