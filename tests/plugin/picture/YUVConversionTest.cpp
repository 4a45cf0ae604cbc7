/*
 * Tests the conversion of 4:2:0 YUV to 32-bit RGB, from colours to sizes to memory bounds. Each
 * form the processor can run is held against modelPixel() for all colours; the vector forms are
 * then compared with the plain one over many sizes. Last, the conversion runs on guarded buffers,
 * and its output is compared with a picture placed pixel by pixel.
 */
#include <iostream>
#include <numeric>

#include <gmock/gmock.h>

#include "plugin/picture/YUVConversion.h"
#include "tests/plugin/picture/YUVModel.h"
#include "tests/support/GuardedBuffer.h"

namespace zel2::common {
namespace {

using tavo::GuardedBuffer;

TEST(YUVConversion, GivesKnownColoursAlsoForAnUnknownLayoutOrMatrix) {
    // Two chroma samples serve the 4x2 pixels: the first for columns 0 and 1, the second for 2 and
    // 3. The luma 236 and 0 lie outside the video range and must clamp to white and black.
    const uint8_t luma[] = {16, 235, 81, 81, 236, 0, 81, 81}, u[] = {128, 90}, v[] = {128, 240};
    // Luma 235 gives 254, not 255, because the fraction is cut off: 9535 * 219 / 8192 = 254.9.
    constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFE0000;
    for (const int mode : {0, -1, 4}) {
        uint32_t pixels[8];
        EXPECT_TRUE(convertYUV420ToRGB32(4, 2, luma, u, v, pixels, mode, mode));
        EXPECT_THAT(pixels, testing::ElementsAre(kBlack, 0xFFFEFEFE, kRed, kRed, 0xFFFFFFFF, kBlack, kRed, kRed));
    }
}

// The forms that this processor can run. The plain one is the reference.
const std::vector<Instructions>& vectorForms() {
    // Filled once, so the line about AVX2 is printed at most once a run.
    static const std::vector<Instructions> forms = [] {
        std::vector<Instructions> found;
        for (const Instructions form : {kSse2Instructions, kAvx2Instructions}) {
            // Relies on the enumerators rising with the processor's abilities.
            if (form <= getBestInstructions())
                found.push_back(form);
        }
        if (getBestInstructions() < kAvx2Instructions)
            std::cout << "This processor has no AVX2: that form of the conversion is not run.\n";
        return found;
    }();
    return forms;
}

TEST(YUVConversion, MatchesTheModelForEveryColourOfEveryMatrixInEveryForm) {
    // Two rows of 128 pixels hold each luma value exactly once.
    constexpr int kWidth = 128;
    Bytes luma(2 * kWidth);
    std::iota(luma.begin(), luma.end(), 0);
    std::vector<uint32_t> pixels(luma.size());
    std::vector<Instructions> forms = vectorForms();
    forms.insert(forms.begin(), kPlainInstructions);
    for (const Instructions form : forms) {
        for (int matrix = 0; matrix < 4; ++matrix) {
            for (int chroma = 0; chroma < 256 * 256; ++chroma) {
                // One number counts through all pairs: 25800 is u = 100 and v = 200.
                const Bytes u(kWidth / 2, chroma / 256), v(kWidth / 2, chroma % 256);
                convertYUV420ToRGB32With(form, kWidth, 2, luma.data(), u.data(), v.data(), pixels.data(),
                                         kSeparateChroma, matrix);
                const auto model = [&](int y) { return modelPixel(y, chroma / 256, chroma % 256, matrix); };
                ASSERT_TRUE(std::ranges::equal(pixels, luma, {}, {}, model)) << form << ' ' << matrix << ' ' << chroma;
            }
        }
    }
}

// Every size up to 70 by 70, both layouts and all matrices, of random pictures; and pictures large enough that their
// output goes past the cache, with their output aligned and not.
TEST(YUVConversion, EveryFormGivesTheBytesOfThePlainOne) {
    const auto compare = [](int width, int height, int layout, int matrix, size_t outputOffset) {
        const int blocks = (width / 2) * (height / 2);
        // c1 is long enough for interleaved pairs; the separate layout needs only its first half.
        const Bytes y = noise(width * height, width), c1 = noise(2 * blocks, height), c2 = noise(blocks, matrix);
        // Both outputs start as sevens, so a pixel that the plain form leaves alone, as at a
        // height of 1, must be left alone by the others too.
        std::vector<uint32_t> plain(width * height, 7);
        convertYUV420ToRGB32With(kPlainInstructions, width, height, y.data(), c1.data(), c2.data(), plain.data(),
                                 layout, matrix);
        for (const Instructions form : vectorForms()) {
            // From 32 bytes on, then moved on by the offset.
            std::vector<uint32_t> buffer(plain.size() + 8 + outputOffset, 7);
            // Counted in pixels: an address 16 bytes past a boundary gives (32 - 16) / 4 = 4. At
            // most 7 are skipped, which the 8 extra ones make room for.
            const size_t aligning = (32 - reinterpret_cast<uintptr_t>(buffer.data()) % 32) % 32 / 4;
            uint32_t* const output = buffer.data() + aligning + outputOffset;
            convertYUV420ToRGB32With(form, width, height, y.data(), c1.data(), c2.data(), output, layout, matrix);
            ASSERT_TRUE(std::equal(output, output + width * height, plain.begin()))
                << width << 'x' << height << ", layout " << layout << ", matrix " << matrix << ", form " << form
                << ", offset " << outputOffset;
        }
    };
    for (int width = 1; width <= 70; ++width) {
        for (int height = 1; height <= 70; ++height) {
            // One matrix for each size and layout; the next height takes the next matrix.
            for (const int layout : {kSeparateChroma, kInterleavedChroma})
                compare(width, height, layout, (width * 71 + height + layout) % 4, 0);
        }
    }
    // In bytes, the output starts 0, 4, 16 and 32 past a 32-byte boundary. The odd height adds a
    // last row without chroma of its own.
    for (const size_t offset : {0, 1, 4, 8})
        compare(1920, 1081, offset % 2, offset % 4, offset);
}

void checkSize(int width, int height, ChromaLayout layout, GuardedBuffer::Guard guard) {
    SCOPED_TRACE(testing::Message() << width << 'x' << height << ", layout " << layout);
    const bool interleaved = layout == kInterleavedChroma;
    const int blocks = (width / 2) * (height / 2);
    const Bytes y = noise(width * height), c1 = noise(interleaved ? 2 * blocks : blocks, 2), c2 = noise(blocks, 3);
    std::vector<uint32_t> expected(y.size());
    // Numbers the pixels, so that those the conversion must not touch can be told from written
    // ones.
    std::iota(expected.begin(), expected.end(), 1);
    const GuardedBuffer luma(y.data(), y.size(), guard), chroma1(c1.data(), c1.size(), guard),
        chroma2(c2.data(), c2.size(), guard), output(expected.data(), 4 * expected.size(), guard);

    // A single row has no chroma, so nothing is written.
    for (int row = 0; height > 1 && row < height; ++row) {
        // An odd last row repeats the one above: at a height of 3, row 2 comes from min(2, 1) = 1.
        const int from = std::min(row, height / 2 * 2 - 1);
        // An odd last column keeps its number.
        for (int x = 0; x < width / 2 * 2; ++x) {
            const int block = from / 2 * (width / 2) + x / 2;
            expected[row * width + x] = interleaved ? modelPixel(y[from * width + x], c1[2 * block], c1[2 * block + 1])
                                                    : modelPixel(y[from * width + x], c1[block], c2[block]);
        }
    }
    auto* pixels = reinterpret_cast<uint32_t*>(output.data());
    convertYUV420ToRGB32(width, height, luma.data(), chroma1.data(), interleaved ? nullptr : chroma2.data(), pixels,
                         layout, kVideoRangeBT601);
    EXPECT_EQ(std::vector(pixels, pixels + expected.size()), expected);
}

TEST(YUVConversion, PlacesEveryPixelAndStaysInsideItsBuffers) {
    for (const int width : {1, 2, 3, 14, 15, 16, 17, 18, 32, 47, 50})
        for (const int height : {1, 2, 3, 6})
            for (const auto layout : {kSeparateChroma, kInterleavedChroma})
                for (const auto guard : {GuardedBuffer::Guard::Before, GuardedBuffer::Guard::Behind})
                    checkSize(width, height, layout, guard);
}

} // namespace
} // namespace zel2::common
