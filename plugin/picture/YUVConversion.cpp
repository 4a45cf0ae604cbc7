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
namespace sse2 {

constexpr int kRunWidth = 16;

struct Fixed {
    __m128i whole;
    __m128i fraction;
};

inline Fixed multiply(__m128i samples, int16_t factor) {
    const __m128i scaled = _mm_slli_epi16(samples, 16 - kFractionBits);
    const __m128i factors = _mm_set1_epi16(factor);
    return {_mm_mulhi_epi16(scaled, factors), _mm_mullo_epi16(scaled, factors)};
}

// Fractions carry when a > 0xFFFF - b. SSE2 compares only signed numbers, so both sides have their top bit flipped.
inline __m128i wholeOfSum(Fixed a, Fixed b) {
    const __m128i minusCarry = _mm_cmpgt_epi16(_mm_xor_si128(a.fraction, _mm_set1_epi16(INT16_MIN)),
                                               _mm_xor_si128(b.fraction, _mm_set1_epi16(INT16_MAX)));
    return _mm_sub_epi16(_mm_add_epi16(a.whole, b.whole), minusCarry);
}

inline Fixed add(Fixed a, Fixed b) {
    return {wholeOfSum(a, b), _mm_add_epi16(a.fraction, b.fraction)};
}

inline __m128i load(const uint8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline __m128i loadHalf(const uint8_t* bytes) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
}

inline __m128i evenBytesMinus(__m128i bytes, int16_t offset) {
    return _mm_sub_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0xFF)), _mm_set1_epi16(offset));
}

inline __m128i oddBytesMinus(__m128i bytes, int16_t offset) {
    return _mm_sub_epi16(_mm_srli_epi16(bytes, 8), _mm_set1_epi16(offset));
}

// What the chroma of eight blocks adds to each colour.
struct ChromaTerms {
    Fixed blue, green, red;
};

inline ChromaTerms termsOf(__m128i pairs, const Factors& factors) {
    const __m128i u = evenBytesMinus(pairs, kChromaOffset);
    const __m128i v = oddBytesMinus(pairs, kChromaOffset);
    return {multiply(u, factors.uToBlue), add(multiply(u, factors.uToGreen), multiply(v, factors.vToGreen)),
            multiply(v, factors.vToRed)};
}

template <bool kStreams>
inline void store(uint32_t* pixels, __m128i value) {
    if constexpr (kStreams)
        _mm_stream_si128(reinterpret_cast<__m128i*>(pixels), value);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}

template <bool kStreams>
[[gnu::always_inline]] inline void convertRun(const uint8_t* luma, const ChromaTerms& chroma, const Factors& factors,
                                              uint32_t* output) {
    const __m128i samples = load(luma);
    const Fixed even = multiply(evenBytesMinus(samples, factors.lumaOffset), factors.luma);
    const Fixed odd = multiply(oddBytesMinus(samples, factors.lumaOffset), factors.luma);
    const auto channel = [&](Fixed term) {
        const __m128i halves = _mm_packus_epi16(wholeOfSum(even, term), wholeOfSum(odd, term));
        return _mm_unpacklo_epi8(halves, _mm_srli_si128(halves, 8));
    };
    const __m128i blue = channel(chroma.blue);
    const __m128i green = channel(chroma.green);
    const __m128i red = channel(chroma.red);
    const __m128i alpha = _mm_set1_epi8(-1);

    const auto storeEight = [](uint32_t* pixels, __m128i blueGreen, __m128i redAlpha) {
        store<kStreams>(pixels, _mm_unpacklo_epi16(blueGreen, redAlpha));
        store<kStreams>(pixels + 4, _mm_unpackhi_epi16(blueGreen, redAlpha));
    };
    storeEight(output, _mm_unpacklo_epi8(blue, green), _mm_unpacklo_epi8(red, alpha));
    storeEight(output + 8, _mm_unpackhi_epi8(blue, green), _mm_unpackhi_epi8(red, alpha));
}

template <bool kStreams>
int convertRuns(const RowPair& rows, const Factors& factors, int from) {
    int x = from;
    for (; x + kRunWidth <= rows.width; x += kRunWidth) {
        const int block = x / 2 * rows.chromaStep;
        const __m128i pairs = rows.chromaStep == 2
                                  ? load(rows.u + block)
                                  : _mm_unpacklo_epi8(loadHalf(rows.u + block), loadHalf(rows.v + block));
        const ChromaTerms terms = termsOf(pairs, factors);
        convertRun<kStreams>(rows.luma[0] + x, terms, factors, rows.output[0] + x);
        convertRun<kStreams>(rows.luma[1] + x, terms, factors, rows.output[1] + x);
    }
    return x;
}

int convert(const RowPair& rows, const Factors& factors) {
    const int done = rows.streams ? convertRuns<true>(rows, factors, 0) : convertRuns<false>(rows, factors, 0);
    return convertPlain(rows, factors, done);
}

} // namespace sse2

namespace avx2 {

#define ZEL2_AVX2 [[gnu::target("avx2"), gnu::always_inline]] inline

constexpr int kRunWidth = 32;

struct Fixed {
    __m256i whole;
    __m256i fraction;
};

ZEL2_AVX2 Fixed multiply(__m256i samples, int16_t factor) {
    const __m256i scaled = _mm256_slli_epi16(samples, 16 - kFractionBits);
    const __m256i factors = _mm256_set1_epi16(factor);
    return {_mm256_mulhi_epi16(scaled, factors), _mm256_mullo_epi16(scaled, factors)};
}

ZEL2_AVX2 __m256i wholeOfSum(Fixed a, Fixed b) {
    const __m256i minusCarry = _mm256_cmpgt_epi16(_mm256_xor_si256(a.fraction, _mm256_set1_epi16(INT16_MIN)),
                                                  _mm256_xor_si256(b.fraction, _mm256_set1_epi16(INT16_MAX)));
    return _mm256_sub_epi16(_mm256_add_epi16(a.whole, b.whole), minusCarry);
}

ZEL2_AVX2 Fixed add(Fixed a, Fixed b) {
    return {wholeOfSum(a, b), _mm256_add_epi16(a.fraction, b.fraction)};
}

ZEL2_AVX2 __m256i load(const uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

ZEL2_AVX2 __m256i evenBytesMinus(__m256i bytes, int16_t offset) {
    return _mm256_sub_epi16(_mm256_and_si256(bytes, _mm256_set1_epi16(0xFF)), _mm256_set1_epi16(offset));
}

ZEL2_AVX2 __m256i oddBytesMinus(__m256i bytes, int16_t offset) {
    return _mm256_sub_epi16(_mm256_srli_epi16(bytes, 8), _mm256_set1_epi16(offset));
}

struct ChromaTerms {
    Fixed blue, green, red;
};

ZEL2_AVX2 ChromaTerms termsOf(__m256i pairs, const Factors& factors) {
    const __m256i u = evenBytesMinus(pairs, kChromaOffset);
    const __m256i v = oddBytesMinus(pairs, kChromaOffset);
    return {multiply(u, factors.uToBlue), add(multiply(u, factors.uToGreen), multiply(v, factors.vToGreen)),
            multiply(v, factors.vToRed)};
}

template <bool kStreams>
ZEL2_AVX2 void store(uint32_t* pixels, __m256i value) {
    if constexpr (kStreams)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(pixels), value);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
}

ZEL2_AVX2 __m256i channel(Fixed even, Fixed odd, Fixed term) {
    const __m256i halves = _mm256_packus_epi16(wholeOfSum(even, term), wholeOfSum(odd, term));
    return _mm256_unpacklo_epi8(halves, _mm256_srli_si256(halves, 8));
}

// Each half holds 16 pixels in order; the first half's go first.
template <bool kStreams>
ZEL2_AVX2 void convertRun(const uint8_t* luma, const ChromaTerms& chroma, const Factors& factors, uint32_t* output) {
    const __m256i samples = load(luma);
    const Fixed even = multiply(evenBytesMinus(samples, factors.lumaOffset), factors.luma);
    const Fixed odd = multiply(oddBytesMinus(samples, factors.lumaOffset), factors.luma);
    const __m256i blue = channel(even, odd, chroma.blue);
    const __m256i green = channel(even, odd, chroma.green);
    const __m256i red = channel(even, odd, chroma.red);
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

template <bool kStreams>
[[gnu::target("avx2")]] int convertRuns(const RowPair& rows, const Factors& factors) {
    int x = 0;
    for (; x + kRunWidth <= rows.width; x += kRunWidth) {
        const int block = x / 2 * rows.chromaStep;
        __m256i pairs;
        if (rows.chromaStep == 2) {
            pairs = load(rows.u + block);
        } else {
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.u + block));
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.v + block));
            pairs = _mm256_set_m128i(_mm_unpackhi_epi8(u, v), _mm_unpacklo_epi8(u, v));
        }
        const ChromaTerms terms = termsOf(pairs, factors);
        convertRun<kStreams>(rows.luma[0] + x, terms, factors, rows.output[0] + x);
        convertRun<kStreams>(rows.luma[1] + x, terms, factors, rows.output[1] + x);
    }
    return x;
}

#undef ZEL2_AVX2

// Streaming takes whole lines of the cache; a row whose output does not begin on one is written as usual.
int convert(const RowPair& rows, const Factors& factors) {
    const bool streams =
        rows.streams &&
        (reinterpret_cast<uintptr_t>(rows.output[0]) | reinterpret_cast<uintptr_t>(rows.output[1])) % 32 == 0;
    const int done = streams ? convertRuns<true>(rows, factors) : convertRuns<false>(rows, factors);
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
