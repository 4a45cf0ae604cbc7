#include "plugin/picture/YUVConversion.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zel2::common {
namespace {

constexpr int kFractionBits = 13;
constexpr int kChromaOffset = 128;
// A picture's output larger than this would only push what the host reads next out of the cache, so it goes past it.
constexpr size_t kStreamedBytes = 1 << 21;

struct Factors {
    int16_t lumaOffset, luma, vToRed, uToGreen, vToGreen, uToBlue;
};

// By ColorMatrix.
constexpr Factors kFactors[] = {
    {16, 9535, 13074, -3203, -6660, 16531},
    {0, 8192, 9338, -3233, -4756, 16647},
    {0, 8192, 10488, -1760, -3118, 17432},
    {0, 8192, 9821, -1546, -3805, 17675},
};

// Two rows of pixels and the chroma of their blocks.
struct RowPair {
    const uint8_t* luma[2];
    const uint8_t* u; // of the first block
    const uint8_t* v;
    int chromaStep; // bytes from one block's U to the next's
    uint32_t* output[2];
    int width; // even
    bool streams;
};

// The plain form, for the ends of rows and for processors without vector instructions.
int convertPlain(const RowPair& rows, const Factors& factors, int from) {
    const auto clamp = [](int sum) { return static_cast<uint32_t>(std::clamp(sum >> kFractionBits, 0, 255)); };
    for (int x = from; x < rows.width; x += 2) {
        const int block = x / 2 * rows.chromaStep;
        const int u = rows.u[block] - kChromaOffset;
        const int v = rows.v[block] - kChromaOffset;
        const int red = factors.vToRed * v;
        const int green = factors.uToGreen * u + factors.vToGreen * v;
        const int blue = factors.uToBlue * u;
        for (int row = 0; row < 2; ++row) {
            for (int column = x; column < x + 2; ++column) {
                const int luma = factors.luma * (rows.luma[row][column] - factors.lumaOffset);
                rows.output[row][column] =
                    0xFF000000 | clamp(luma + red) << 16 | clamp(luma + green) << 8 | clamp(luma + blue);
            }
        }
    }
    return rows.width;
}

// The vector forms work out 16-bit lanes in 16.16 fixed point. Keeping the halves apart makes the sums exact without
// widening to 32-bit lanes, which would halve the speed. Even and odd pixels are worked out apart, so that each lines
// up with its block's chroma, and packing clamps. AVX2 does in each of its two halves what SSE2 does in its register.
//
// The arithmetic is the same for both and is written once, in YUVLanes.inl, which each form includes after the few
// instructions that differ between them: the high half of a product, the packing of sums into pixels in order, the
// reading of chroma and the writing of pixels. A template cannot serve both, as the AVX2 form's functions must each
// carry its target.
namespace sse2 {

// Every processor that the builds run on has SSE2.
#define ZEL2_LANES_TARGET
#define ZEL2_LANES [[gnu::always_inline]] inline

constexpr int kRunWidth = 16;
using Words = uint16_t __attribute__((vector_size(16)));
using SignedWords = int16_t __attribute__((vector_size(16)));

ZEL2_LANES Words multiplyHigh(Words a, Words b) {
    return (Words)_mm_mulhi_epi16((__m128i)a, (__m128i)b);
}

// The clamped sums of even and of odd pixels as bytes, in the pixels' order.
ZEL2_LANES __m128i pixelsOf(Words evenSums, Words oddSums) {
    const __m128i halves = _mm_packus_epi16((__m128i)evenSums, (__m128i)oddSums);
    return _mm_unpacklo_epi8(halves, _mm_srli_si128(halves, 8));
}

// The U and V of eight blocks, alternating.
ZEL2_LANES Words loadChroma(const RowPair& rows, int block) {
    if (rows.chromaStep == 2)
        return (Words)_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.u + block));
    return (Words)_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.u + block)),
                                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.v + block)));
}

template <bool kStreams>
ZEL2_LANES void store(uint32_t* pixels, __m128i value) {
    if constexpr (kStreams)
        _mm_stream_si128(reinterpret_cast<__m128i*>(pixels), value);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}

template <bool kStreams>
ZEL2_LANES void storePixels(uint32_t* output, __m128i blue, __m128i green, __m128i red) {
    const __m128i alpha = _mm_set1_epi8(-1);
    const __m128i blueGreen[] = {_mm_unpacklo_epi8(blue, green), _mm_unpackhi_epi8(blue, green)};
    const __m128i redAlpha[] = {_mm_unpacklo_epi8(red, alpha), _mm_unpackhi_epi8(red, alpha)};
    for (int half = 0; half < 2; ++half) {
        store<kStreams>(output + 8 * half, _mm_unpacklo_epi16(blueGreen[half], redAlpha[half]));
        store<kStreams>(output + 8 * half + 4, _mm_unpackhi_epi16(blueGreen[half], redAlpha[half]));
    }
}

#include "plugin/picture/YUVLanes.inl"

#undef ZEL2_LANES
#undef ZEL2_LANES_TARGET

int convert(const RowPair& rows, const Factors& factors) {
    const int done = rows.streams ? convertRuns<true>(rows, factors, 0) : convertRuns<false>(rows, factors, 0);
    return convertPlain(rows, factors, done);
}

} // namespace sse2

namespace avx2 {

#define ZEL2_LANES_TARGET [[gnu::target("avx2")]]
#define ZEL2_LANES [[gnu::target("avx2"), gnu::always_inline]] inline

constexpr int kRunWidth = 32;
using Words = uint16_t __attribute__((vector_size(32)));
using SignedWords = int16_t __attribute__((vector_size(32)));

ZEL2_LANES Words multiplyHigh(Words a, Words b) {
    return (Words)_mm256_mulhi_epi16((__m256i)a, (__m256i)b);
}

// Each half holds 16 pixels in order; the first half's go first.
ZEL2_LANES __m256i pixelsOf(Words evenSums, Words oddSums) {
    const __m256i halves = _mm256_packus_epi16((__m256i)evenSums, (__m256i)oddSums);
    return _mm256_unpacklo_epi8(halves, _mm256_srli_si256(halves, 8));
}

// The U and V of 16 blocks, alternating, the first eight in the first half.
ZEL2_LANES Words loadChroma(const RowPair& rows, int block) {
    if (rows.chromaStep == 2)
        return (Words)_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows.u + block));
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.u + block));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.v + block));
    return (Words)_mm256_set_m128i(_mm_unpackhi_epi8(u, v), _mm_unpacklo_epi8(u, v));
}

template <bool kStreams>
ZEL2_LANES void store(uint32_t* pixels, __m256i value) {
    if constexpr (kStreams)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(pixels), value);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
}

template <bool kStreams>
ZEL2_LANES void storePixels(uint32_t* output, __m256i blue, __m256i green, __m256i red) {
    const __m256i alpha = _mm256_set1_epi8(-1);
    const __m256i blueGreenLow = _mm256_unpacklo_epi8(blue, green);
    const __m256i redAlphaLow = _mm256_unpacklo_epi8(red, alpha);
    const __m256i blueGreenHigh = _mm256_unpackhi_epi8(blue, green);
    const __m256i redAlphaHigh = _mm256_unpackhi_epi8(red, alpha);
    const __m256i first = _mm256_unpacklo_epi16(blueGreenLow, redAlphaLow);   // pixels 0-3 and 16-19
    const __m256i second = _mm256_unpackhi_epi16(blueGreenLow, redAlphaLow);  // 4-7 and 20-23
    const __m256i third = _mm256_unpacklo_epi16(blueGreenHigh, redAlphaHigh); // 8-11 and 24-27
    const __m256i fourth = _mm256_unpackhi_epi16(blueGreenHigh, redAlphaHigh);
    store<kStreams>(output, _mm256_permute2x128_si256(first, second, 0x20));
    store<kStreams>(output + 8, _mm256_permute2x128_si256(third, fourth, 0x20));
    store<kStreams>(output + 16, _mm256_permute2x128_si256(first, second, 0x31));
    store<kStreams>(output + 24, _mm256_permute2x128_si256(third, fourth, 0x31));
}

#include "plugin/picture/YUVLanes.inl"

#undef ZEL2_LANES
#undef ZEL2_LANES_TARGET

// Streaming takes whole lines of the cache; a row whose output does not begin on one is written as usual.
int convert(const RowPair& rows, const Factors& factors) {
    const bool streams =
        rows.streams &&
        (reinterpret_cast<uintptr_t>(rows.output[0]) | reinterpret_cast<uintptr_t>(rows.output[1])) % 32 == 0;
    const int done = streams ? convertRuns<true>(rows, factors, 0) : convertRuns<false>(rows, factors, 0);
    return convertPlain(rows, factors, sse2::convertRuns<false>(rows, factors, done));
}

} // namespace avx2

using RowPairConverter = int (*)(const RowPair&, const Factors&);

int convertPlainRows(const RowPair& rows, const Factors& factors) {
    return convertPlain(rows, factors, 0);
}

} // namespace

Instructions getBestInstructions() {
    static const Instructions best = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2"))
            return kAvx2Instructions;
        return __builtin_cpu_supports("sse2") ? kSse2Instructions : kPlainInstructions;
    }();
    return best;
}

bool convertYUV420ToRGB32(int width, int height, const uint8_t* luma, const uint8_t* chroma1, const uint8_t* chroma2,
                          uint32_t* output, int interleavedChroma, int matrix) {
    return convertYUV420ToRGB32With(getBestInstructions(), width, height, luma, chroma1, chroma2, output,
                                    interleavedChroma, matrix);
}

bool convertYUV420ToRGB32With(Instructions instructions, int width, int height, const uint8_t* luma,
                              const uint8_t* chroma1, const uint8_t* chroma2, uint32_t* output, int interleavedChroma,
                              int matrix) {
    if (width < 2 || height < 2)
        return true;
    instructions = std::min(instructions, getBestInstructions()); // what the processor lacks would end the process
    const RowPairConverter convert = instructions == kAvx2Instructions   ? avx2::convert
                                     : instructions == kSse2Instructions ? sse2::convert
                                                                         : convertPlainRows;
    const Factors& factors = kFactors[matrix >= 0 && matrix < std::ssize(kFactors) ? matrix : kVideoRangeBT601];
    const bool interleaved = interleavedChroma == kInterleavedChroma;
    const int evenWidth = width / 2 * 2;
    const bool streams = instructions != kPlainInstructions && size_t(width) * height * 4 > kStreamedBytes &&
                         reinterpret_cast<uintptr_t>(output) % 16 == 0 && width % 4 == 0;
    RowPair rows = {.luma = {},
                    .u = chroma1,
                    .v = interleaved ? chroma1 + 1 : chroma2,
                    .chromaStep = interleaved ? 2 : 1,
                    .output = {},
                    .width = evenWidth,
                    .streams = streams};
    for (int pair = 0; pair < height / 2; ++pair, luma += 2 * width, output += 2 * width) {
        rows.luma[0] = luma;
        rows.luma[1] = luma + width;
        rows.output[0] = output;
        rows.output[1] = output + width;
        convert(rows, factors);
        const int blocks = evenWidth / 2;
        rows.u += blocks * rows.chromaStep;
        rows.v += blocks * rows.chromaStep;
    }
    if (streams)
        _mm_sfence(); // before anyone reads what went past the cache
    if (height % 2 != 0)
        std::memcpy(output, output - width, evenWidth * sizeof *output);
    return true;
}

} // namespace zel2::common
