#pragma once

#include <cstdint>

// Turns 8-bit YUV 4:2:0 into pixels of blue, green, red and an alpha of 255, in fixed point and rounding down.
//
// Rows have no gaps and need no alignment; there is one U and V for each whole block of 2 x 2 pixels. An odd last
// column is not written, and an odd last row repeats the one above it, if there is one. The result is always true.
namespace zel2::common {

enum ChromaLayout { kSeparateChroma, kInterleavedChroma };

// All but the first take full-range luma, and chroma scaled as in analogue YUV.
enum ColorMatrix { kVideoRangeBT601, kFullRangeBT601, kFullRangeBT709, kFullRangeBT2020 };

// `chroma1` is U and `chroma2` is V; with kInterleavedChroma `chroma1` holds pairs of both and `chroma2` is not read.
// An unknown layout or matrix counts as the first.
bool convertYUV420ToRGB32(int width, int height, const uint8_t* luma, const uint8_t* chroma1, const uint8_t* chroma2,
                          uint32_t* output, int interleavedChroma, int matrix);

// The forms of the conversion, which give the same bytes. The best that the processor has is chosen once; a form that
// it lacks runs as that one.
enum Instructions { kPlainInstructions, kSse2Instructions, kAvx2Instructions };
Instructions getBestInstructions();
bool convertYUV420ToRGB32With(Instructions instructions, int width, int height, const uint8_t* luma,
                              const uint8_t* chroma1, const uint8_t* chroma2, uint32_t* output, int interleavedChroma,
                              int matrix);

inline bool convertYV12ToRGB32(int width, int height, const uint8_t* luma, const uint8_t* uPlane, const uint8_t* vPlane,
                               uint32_t* output) {
    return convertYUV420ToRGB32(width, height, luma, uPlane, vPlane, output, kSeparateChroma, kVideoRangeBT601);
}

} // namespace zel2::common
