#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// Single PCM samples of 1 byte (unsigned) or 2 to 4 bytes (signed, little-endian), at any alignment.
namespace zel2::samplerateconverter {

constexpr bool isSampleWidth(int width) {
    return width >= 1 && width <= 4;
}

// Calls `action` with the width as a compile-time constant, so that a loop inside it does not test the width for each
// sample. Does nothing for what is no sample width.
template <class Action>
void withSampleWidth(int width, Action action) {
    switch (width) {
    case 1:
        return action(std::integral_constant<int, 1>());
    case 2:
        return action(std::integral_constant<int, 2>());
    case 3:
        return action(std::integral_constant<int, 3>());
    case 4:
        return action(std::integral_constant<int, 4>());
    }
}

// Scaled to the full range of 32 bits.
template <int width>
int32_t readSample(const uint8_t* source) {
    uint32_t bits = 0;
    std::memcpy(&bits, source, width);
    if constexpr (width == 1)
        bits ^= 0x80;
    return static_cast<int32_t>(bits << (32 - 8 * width));
}

template <int width>
void writeSample(uint8_t* destination, int16_t sample) {
    if constexpr (width == 1) {
        // Not the inverse of readSample: hosts get 0 to 254, with 127 for silence.
        *destination = static_cast<uint8_t>((sample / 65535.0 + 0.5) * 255.0);
    } else {
        const int32_t widened = sample << (8 * width - 16);
        std::memcpy(destination, &widened, width);
    }
}

} // namespace zel2::samplerateconverter
