#pragma once

#include <atomic>
#include <cstdint>

// Interlocked arithmetic on a plain integer.
namespace tavo {

inline void atomicIncrement(int32_t& value) {
    std::atomic_ref(value).fetch_add(1);
}

inline bool atomicDecrementIsNonZero(int32_t& value) {
    return std::atomic_ref(value).fetch_sub(1) != 1;
}

// Returns the value before the addition.
inline int32_t atomicExchangeAdd(int32_t& value, int32_t amount) {
    return std::atomic_ref(value).fetch_add(amount);
}

inline void atomicSubtract(int32_t& value, int32_t amount) {
    std::atomic_ref(value).fetch_sub(amount);
}

} // namespace tavo
