/*
 * Gives the tests repeatable random bytes and a scalar YUV to RGB conversion in fixed point,
 * against which they check the real one.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace zel2::common {

using Bytes = std::vector<uint8_t>;

inline Bytes noise(size_t size, unsigned seed = 1) {
    Bytes bytes(size);
    std::ranges::generate(bytes, std::mt19937(seed));
    return bytes;
}

// One pixel the plain way, as 0xAARRGGBB.
inline uint32_t modelPixel(int y, int u, int v, int matrix = 0) {
    static constexpr int kRows[][6] = {{16, 9535, 13074, -3203, -6660, 16531},
                                       {0, 8192, 9338, -3233, -4756, 16647},
                                       {0, 8192, 10488, -1760, -3118, 17432},
                                       {0, 8192, 9821, -1546, -3805, 17675}};
    const int* row = kRows[matrix];
    // The factors are scaled by 8192. With matrix 0, y = 235 and neutral chroma give 9535 * 219 >>
    // 13 = 254; a negative sum clamps to 0.
    const auto channel = [&](int term) { return std::clamp((row[1] * (y - row[0]) + term) >> 13, 0, 255); };
    u -= 128;
    v -= 128;
    return 0xFF000000 | channel(row[2] * v) << 16 | channel(row[3] * u + row[4] * v) << 8 | channel(row[5] * u);
}

} // namespace zel2::common
