#include "plugin/picture/YUVConversion.h"

#include <emmintrin.h>

#include <cstring>
#include <iterator>

namespace zel2::common {
namespace {

constexpr int kFractionBits = 13;
constexpr int kChromaOffset = 128;
constexpr int kRunWidth = 16; // pixels converted at once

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

// Eight numbers in 16.16 fixed point. Keeping the halves apart makes the sums exact without widening to 32-bit lanes,
// which would halve the speed.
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

inline void store(uint32_t* pixels, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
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

// Even and odd pixels are worked out apart, so that each lines up with its block's chroma. Packing clamps.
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
        store(pixels, _mm_unpacklo_epi16(blueGreen, redAlpha));
        store(pixels + 4, _mm_unpackhi_epi16(blueGreen, redAlpha));
    };
    storeEight(output, _mm_unpacklo_epi8(blue, green), _mm_unpacklo_epi8(red, alpha));
    storeEight(output + 8, _mm_unpackhi_epi8(blue, green), _mm_unpackhi_epi8(red, alpha));
}

// Reads the chroma of one block after another, as pairs of U and V.
class ChromaReader {
public:
    ChromaReader(const uint8_t* chroma1, const uint8_t* chroma2, bool interleaved)
        : u_(chroma1), v_(interleaved ? chroma1 + 1 : chroma2), step_(interleaved ? 2 : 1) {}

    __m128i readRun() {
        const __m128i pairs = step_ == 2 ? load(u_ + at_) : _mm_unpacklo_epi8(loadHalf(u_ + at_), loadHalf(v_ + at_));
        at_ += step_ * kRunWidth / 2;
        return pairs;
    }

    __m128i readShortRun(int width) {
        uint8_t pairs[kRunWidth] = {};
        for (int i = 0; i < width; i += 2, at_ += step_) {
            pairs[i] = u_[at_];
            pairs[i + 1] = v_[at_];
        }
        return load(pairs);
    }

private:
    const uint8_t* u_;
    const uint8_t* v_;
    int step_;
    int at_ = 0;
};

// A whole run would reach past the end of the row, so the rest takes a detour.
void convertShortRun(const uint8_t* luma, const ChromaTerms& chroma, const Factors& factors, uint32_t* output,
                     int width) {
    uint8_t samples[kRunWidth] = {};
    uint32_t pixels[kRunWidth];
    std::memcpy(samples, luma, width);
    convertRun(samples, chroma, factors, pixels);
    std::memcpy(output, pixels, width * sizeof *pixels);
}

} // namespace

bool convertYUV420ToRGB32(int width, int height, const uint8_t* luma, const uint8_t* chroma1, const uint8_t* chroma2,
                          uint32_t* output, int interleavedChroma, int matrix) {
    if (width < 2 || height < 2)
        return true;
    const Factors factors = kFactors[matrix >= 0 && matrix < std::ssize(kFactors) ? matrix : kVideoRangeBT601];
    ChromaReader chroma(chroma1, chroma2, interleavedChroma == kInterleavedChroma);
    const int evenWidth = width / 2 * 2;

    for (int pair = 0; pair < height / 2; ++pair, luma += 2 * width, output += 2 * width) {
        int x = 0;
        for (; x + kRunWidth <= evenWidth; x += kRunWidth) {
            const ChromaTerms terms = termsOf(chroma.readRun(), factors);
            convertRun(luma + x, terms, factors, output + x);
            convertRun(luma + width + x, terms, factors, output + width + x);
        }
        if (const int rest = evenWidth - x; rest > 0) {
            const ChromaTerms terms = termsOf(chroma.readShortRun(rest), factors);
            for (const int start : {x, width + x})
                convertShortRun(luma + start, terms, factors, output + start, rest);
        }
    }
    if (height % 2 != 0)
        std::memcpy(output, output - width, evenWidth * sizeof *output);
    return true;
}

} // namespace zel2::common
