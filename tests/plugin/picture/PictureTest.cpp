/*
 * Checks the RGB and YV12 pictures through their common base: which calls hand out the picture's
 * own memory, which ones copy, and what is refused. A test fills a block with a ramp or noise,
 * wraps it in a picture and compares the bytes that come back with offsets worked out by hand or
 * with modelPixel(). The blocks come from the fixture's manager, except in the one test about
 * reused blocks, which takes a real pool.
 */
#include <list>

#include "data/memory/CMemoryBlock.h"
#include "data/stream/StreamErrors.h"
#include "plugin/api/CZELError.h"
#include "plugin/picture/CRGBPicture.h"
#include "plugin/picture/CYV12Picture.h"
#include "tests/plugin/picture/YUVModel.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/GuardedBuffer.h"
#include "tests/support/Matchers.h"

namespace zel2::common {
namespace {

using testing::HasSubstr;
using enum IZELPicture::Type;
using enum IZELPicture::Plane;

// Blocks end at a guard page and start dirty, as pooled ones do.
class CGuardedManager : public CObject, public virtual IMemoryManager {
public:
    P<IMemoryBlock> getMemoryBlock(int size) override { return blockOf(Bytes(size, 0xCD)); }
    void purge() override {}
    uint32_t getCachedBytes() const override { return 0; }

    P<IMemoryBlock> blockOf(const Bytes& bytes) {
        const GuardedBuffer& buffer = buffers.emplace_back(bytes.data(), bytes.size());
        return createObject<CMemoryBlock>(static_cast<int>(bytes.size()), buffer.data(), this);
    }

    // A list, because blocks point at the memory of its elements and it does not move them as it
    // grows. Nothing is taken out, so its size also counts the blocks made so far.
    std::list<GuardedBuffer> buffers;
};

Bytes bytesOf(const P<IMemoryBlock>& block) {
    const auto* first = static_cast<const uint8_t*>(block->getConstData());
    return {first, first + block->getSize()};
}

// 0, 1, 2 and so on, so that a byte tells where it came from.
Bytes ramp(int size) {
    Bytes bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back(i);
    return bytes;
}

// The announced size is separate from the data, so that a header can promise more or less than
// follows.
CByteVectorStream streamOf(int width, int height, int size, const Bytes& data) {
    CByteVectorStream stream;
    stream.writeDouble(2.5);
    stream.writeInt(width);
    stream.writeInt(height);
    stream.writeBool(true);
    stream.writeInt(size);
    stream.write(data.data(), data.size());
    return stream;
}

// 4x4 pixels take 64 bytes as RGB and 16 + 4 + 4 = 24 as YV12.
int sizeOf(IZELPicture::Type type, int width, int height) {
    return type == kRGB ? width * height * 4 : width * height * 3 / 2;
}

class Picture : public testing::Test {
protected:
    P<CPictureBase> make(IZELPicture::Type type, const P<IMemoryBlock>& data, int width, int height,
                         bool bottomUp = false) {
        if (type == kRGB)
            return createObject<CRGBPicture>(manager, 1.0, data, width, height, bottomUp);
        return createObject<CYV12Picture>(manager, 1.0, data, width, height, bottomUp);
    }
    P<CPictureBase> makeRamp(IZELPicture::Type type, int width, int height, bool bottomUp = false) {
        return make(type, manager->blockOf(ramp(sizeOf(type, width, height))), width, height, bottomUp);
    }

    P<CGuardedManager> manager = createObject<CGuardedManager>();
};

TEST_F(Picture, RGBSharesItsWholeAndCopiesStoredRows) {
    const auto data = manager->blockOf(ramp(24));
    const auto picture = make(kRGB, data, 2, 3, true);
    EXPECT_EQ(picture->getRGBData(0, 0, 2, 3), data);
    EXPECT_EQ(picture->getImagePlane(-1, 0, 0, 2, 3), data);
    EXPECT_FALSE(picture->getImagePlane(1, 0, 0, 2, 3));
    // A row is 8 bytes, so pixel 1 of row 1 starts at 8 + 4 = 12 and the one below at 20. The
    // picture is bottom-up, yet rows count here as they are stored.
    EXPECT_EQ(bytesOf(picture->getRGBData(1, 1, 1, 2)), (Bytes{12, 13, 14, 15, 20, 21, 22, 23}));
    EXPECT_EQ(picture->getRGBData(2, 3, 0, 0)->getSize(), 0);
    EXPECT_EQ(picture->getRGBPicture(), picture);
    EXPECT_TRUE(picture->getShaderEntryName().isNull());
}

TEST_F(Picture, CopyToCountsRowsFromTheTop) {
    // Two rows of one pixel with a stride of 5 need 5 + 4 = 9 bytes; the 99 between them must
    // survive.
    Bytes surface(9, 99);
    makeRamp(kRGB, 2, 3)->copyTo(surface.data(), 5, 1, 1, 1, 2);
    EXPECT_EQ(surface, (Bytes{12, 13, 14, 15, 99, 20, 21, 22, 23}));
    // Bottom-up, the top row is stored last: row 1 from the top is stored row 1, read from byte
    // 12, and row 2 is stored row 0, read from byte 4.
    makeRamp(kRGB, 2, 3, true)->copyTo(surface.data(), 5, 1, 1, 1, 2);
    EXPECT_EQ(surface, (Bytes{12, 13, 14, 15, 99, 4, 5, 6, 7}));
}

TEST_F(Picture, YV12ConvertsOnceWithVBeforeU) {
    // Four luma samples, then V = 200 and U = 100. As the rows are bottom-up, the top one has the
    // luma 120 and 150.
    const auto picture = make(kYV12, manager->blockOf({60, 90, 120, 150, 200, 100}), 2, 2, true);
    uint32_t top[2];
    picture->copyTo(top, sizeof top, 0, 0, 2, 1);
    EXPECT_THAT(top, testing::ElementsAre(modelPixel(120, 100, 200), modelPixel(150, 100, 200)));

    picture->setTimestamp(7);
    EXPECT_EQ(picture->getTimestamp(), 7);
    EXPECT_EQ(picture->getRGBPicture()->getTimestamp(), 1);
    EXPECT_EQ(picture->getRGBData(0, 0, 2, 2), picture->getRGBPicture()->getRGBData(0, 0, 2, 2));
    // The source and one converted block, however often RGB was asked for.
    EXPECT_EQ(manager->buffers.size(), 2u);
}

// With a height of 1 there is no chroma row, and at a width of 3 the last column has no chroma.
// Such pixels must be zero, not the 0xCD that new blocks are filled with.
TEST_F(Picture, PixelsWithoutChromaShowNoStaleMemory) {
    EXPECT_EQ(bytesOf(makeRamp(kYV12, 4, 1)->getRGBData(0, 0, 4, 1)), Bytes(16));
    EXPECT_EQ(bytesOf(makeRamp(kYV12, 3, 3)->getRGBData(2, 0, 1, 3)), Bytes(12));
}

TEST_F(Picture, YV12SharesWholePlanesAndCopiesPartsOfThem) {
    // Y takes bytes 0 to 47, V 48 to 59 and U 60 to 71.
    const auto data = manager->blockOf(ramp(72));
    const auto picture = make(kYV12, data, 8, 6);
    EXPECT_EQ(picture->getImagePlane(kPlaneY, 0, 0, 8, 6), data);
    for (const auto& [plane, offset] : {std::pair{kPlaneV, 48}, {kPlaneU, 60}}) {
        const auto block = picture->getImagePlane(plane, 0, 0, 8, 6);
        EXPECT_EQ(block->getData(), static_cast<uint8_t*>(data->getData()) + offset);
        EXPECT_EQ(block->getSize(), 12);
    }
    EXPECT_EQ(bytesOf(picture->getImagePlane(kPlaneY, 5, 4, 2, 2)), (Bytes{37, 38, 45, 46}));
    // Chroma rectangles are given in luma pixels and halved: this one starts at column 2 of row 1,
    // which is 60 + 4 + 2 = 66.
    EXPECT_EQ(bytesOf(picture->getImagePlane(kPlaneU, 4, 2, 4, 4)), (Bytes{66, 67, 70, 71}));
    // From an odd row, the chroma still comes from the same columns.
    EXPECT_EQ(bytesOf(picture->getImagePlane(kPlaneV, 0, 3, 4, 3)), (Bytes{52, 53, 0}));

    // An unknown plane gives null, and that is decided before the width: here 7 raises no error.
    EXPECT_FALSE(picture->getImagePlane(3, 0, 0, 7, 6));
    EXPECT_FALSE(picture->getImagePlane(-1, 0, 0, 8, 6));
    const auto refusesOddWidth = throwsError<CZELError>("CYV12Picture::getImagePlane nWidth must be a pow of 2!");
    EXPECT_THAT([&] { picture->getImagePlane(kPlaneY, 0, 0, 7, 6); }, refusesOddWidth);
    EXPECT_THAT([&] { picture->copyPlanesTo(nullptr, 0, 0, 0, 0, 0, 0, 0, 7, 6); }, refusesOddWidth);
}

TEST_F(Picture, YV12WritesToTheHostsSurface) {
    const auto picture = makeRamp(kYV12, 4, 4);
    Bytes surface(10);
    // Four bytes are written per row at a stride of 5; the fifth is padding and stays 0.
    picture->fillBlack(surface.data(), 5, 1, 2);
    EXPECT_EQ(surface, (Bytes{16, 16, 128, 128, 0, 16, 16, 128, 128, 0}));

    surface.assign(48, 0);
    // The luma 2 lands at 2 * 4 + 2 = 10. Chroma goes to half the position but keeps the stride of
    // 4: V starts at 24, so its 17 lands at 24 + 4 + 1 = 29, and U starts at 36, so its 21 lands
    // at 41.
    picture->copyPlanesTo(surface.data(), 4, 12, 6, 2, 2, 2, 0, 2, 4);
    Bytes expected(48);
    for (const auto& [at, value] : {std::pair{10, 2},
                                    {11, 3},
                                    {14, 6},
                                    {15, 7},
                                    {18, 10},
                                    {19, 11},
                                    {22, 14},
                                    {23, 15},
                                    {29, 17},
                                    {33, 19},
                                    {41, 21},
                                    {45, 23}})
        expected[at] = value;
    EXPECT_EQ(surface, expected);
}

TEST_F(Picture, RefusesRectanglesOutsideItAndBlocksTooSmall) {
    const auto outside = throwsError<CZELError>(HasSubstr("outside the picture of 4x4"));
    // Negative origins and sizes, one pixel too far, and values whose sum overflows: INT_MAX + 2
    // could wrap to a negative number and pass a plain comparison.
    const int rectangles[][4] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {0, 0, -2, 2},      {0, 0, 2, -2},
                                 {3, 0, 2, 2},  {0, 3, 2, 2},  {INT_MAX, 0, 2, 2}, {0, 2, 2, INT_MAX}};
    // One byte is enough, as each call must throw before it writes.
    uint8_t surface[1];
    for (const auto type : {kRGB, kYV12}) {
        const auto picture = makeRamp(type, 4, 4);
        for (const int* r : rectangles) {
            EXPECT_THAT([&] { picture->getRGBData(r[0], r[1], r[2], r[3]); }, outside);
            EXPECT_THAT([&] { picture->copyTo(surface, 0, r[0], r[1], r[2], r[3]); }, outside);
            EXPECT_THAT([&] { picture->getImagePlane(0, r[0], r[1], r[2], r[3]); }, outside);
        }
        for (const auto& data : {P<IMemoryBlock>(), manager->getMemoryBlock(sizeOf(type, 4, 4) - 1)}) {
            EXPECT_THROW(make(type, data, 4, 4)->getRGBData(0, 0, 4, 4), CZELError);
            EXPECT_THROW(make(type, data, 4, 4)->shrinkToQuarter(), CZELError);
        }
    }
    EXPECT_THAT([&] { makeRamp(kYV12, 4, 4)->copyPlanesTo(surface, 0, 0, 0, 0, 0, 0, 2, 4, 4); }, outside);
}

// The samples of a plane that survive shrinking.
void appendShrunk(Bytes& out, const uint8_t* plane, int stride, int width, int height, int sampleSize) {
    // Stride and width count samples, not bytes. For 4-byte pixels, x = 5 is byte 1 of the second
    // pixel kept, read from source byte 4 * 4 + 1 = 17.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * sampleSize; ++x)
            out.push_back(plane[(4 * y * stride + x / sampleSize * 4) * sampleSize + x % sampleSize]);
}

TEST_F(Picture, ShrinkingKeepsEveryFourthRowAndColumn) {
    const Bytes source = noise(42 * 22 * 4);
    const auto rgb = make(kRGB, manager->blockOf(source), 42, 22);
    rgb->shrinkToQuarter();
    Bytes expected;
    appendShrunk(expected, &source[0], 42, 10, 5, 4);
    EXPECT_EQ(bytesOf(rgb->getRGBData(0, 0, 10, 5)), expected);

    const auto yv12 = make(kYV12, manager->blockOf(source), 42, 22);
    // Makes the converted picture first, so that the width of 8 below proves that shrinking
    // dropped it.
    yv12->getRGBPicture();
    yv12->shrinkToQuarter();
    expected.clear();
    // YV12 comes down to 8x4, not 10x5, with chroma planes of 4x2. In the source, V starts at 42 *
    // 22 = 924 and U at 924 + 21 * 11 = 1155.
    appendShrunk(expected, &source[0], 42, 8, 4, 1);
    appendShrunk(expected, &source[924], 21, 4, 2, 1);
    appendShrunk(expected, &source[1155], 21, 4, 2, 1);
    // The planes fill 32 + 8 + 8 = 48 bytes of a block of 64; the rest must be zero.
    expected.resize(8 * 4 * 2);
    EXPECT_EQ(bytesOf(yv12->getImagePlane(kPlaneY, 0, 0, 8, 4)), expected);
    EXPECT_EQ(yv12->getRGBPicture()->getWidth(), 8);

    yv12->shrinkToQuarter();
    EXPECT_EQ(yv12->getRGBData(0, 0, 0, 0)->getSize(), 0);
}

TEST_F(Picture, DeserializingReplacesEverythingAndSerializesAlike) {
    for (const auto type : {kRGB, kYV12}) {
        const Bytes data = noise(sizeOf(type, 6, 4));
        const auto used = makeRamp(type, 2, 2);
        used->getRGBPicture();
        for (const auto& picture : {used, make(type, nullptr, 0, 0)}) {
            CByteVectorStream in = streamOf(6, 4, data.size(), data), out;
            ASSERT_TRUE(picture->deserialize(&in));
            EXPECT_EQ(picture->getRGBPicture()->getWidth(), 6);
            picture->serialize(&out);
            EXPECT_EQ(out.bytes, in.bytes);
        }
    }
}

TEST_F(Picture, BadSerializedDataLeavesItUnchanged) {
    for (const auto type : {kRGB, kYV12}) {
        const auto picture = makeRamp(type, 2, 2);
        CByteVectorStream before, after;
        picture->serialize(&before);
        const int size = sizeOf(type, 4, 4);
        // Some look right only by their product: -4 * -4 is the expected 16 pixels, 65536 * 65536
        // wraps to 0 in 32 bits and INT_MAX squared to 1. 32768 * 49152 still fits an int, but not
        // once it is multiplied by 4 or 3.
        const int headers[][3] = {{4, 4, size - 1},     {-4, -4, size},           {0, 0, -1},
                                  {65536, 65536, size}, {INT_MAX, INT_MAX, size}, {32768, 49152, INT_MAX}};
        for (const auto& [width, height, blockSize] : headers) {
            auto in = streamOf(width, height, blockSize, noise(size));
            EXPECT_FALSE(picture->deserialize(&in)) << width << 'x' << height;
        }
        // A good header followed by one byte too few throws instead of returning false, and the
        // picture must still be as before.
        auto truncated = streamOf(4, 4, size, noise(size - 1));
        EXPECT_THROW(picture->deserialize(&truncated), CEndOfStreamError);
        picture->serialize(&after);
        EXPECT_EQ(after.bytes, before.bytes);
    }
}

TEST_F(Picture, HeldPlanesOutliveEveryChange) {
    // A real pool, which would hand a released block straight out again.
    const auto pool = newDefaultMemoryManager();
    auto picture = createObject<CYV12Picture>(pool, 0.0, nullptr, 0, 0, false);
    std::vector<P<IMemoryBlock>> held;
    for (const uint8_t value : {1, 2, 3}) {
        auto in = streamOf(16, 16, 384, Bytes(384, value));
        ASSERT_TRUE(picture->deserialize(&in));
        held.push_back(picture->getImagePlane(kPlaneU, 0, 0, 16, 16));
    }
    picture->shrinkToQuarter();
    picture = nullptr;
    // Asks for the size of the blocks just dropped. Had a held plane not kept its block, the nines
    // could land in it.
    pool->getMemoryBlock(384)->fill(9);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytesOf(held[i]), Bytes(64, i + 1));
}

} // namespace
} // namespace zel2::common
