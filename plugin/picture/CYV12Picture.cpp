/*
 * Serves a picture whose block holds full-size luma followed by V and U at half the width and
 * height. rowsOf() translates a rectangle in pixels into the bytes of one plane, and plane copies,
 * surface copies and shrinking all build on it. Requests for RGB go to a converted picture that is
 * made once and kept until replaceData() brings other pixels.
 */
#include "plugin/picture/CYV12Picture.h"

#include <algorithm>

#include "core/error/ByteCount.h"
#include "data/memory/CMemoryBlock.h"
#include "plugin/api/CZELError.h"
#include "plugin/picture/CRGBPicture.h"
#include "plugin/picture/YUVConversion.h"

namespace zel2::common {
namespace {

constexpr uint8_t kBlackLuma = 16;
constexpr uint8_t kNeutralChroma = 128;

// How many pixels, across and down, share a sample.
int subsamplingOf(int plane) {
    return plane == IZELPicture::kPlaneY ? 1 : 2;
}

int sizeOf(int plane, int pixelCount) {
    return plane == IZELPicture::kPlaneY ? pixelCount : pixelCount / 4;
}

// Adds up the planes before this one, so plane numbers must follow their order in the block. For
// 640x480, V starts at 307200 and U at 307200 + 76800 = 384000.
int offsetOf(int plane, int pixelCount) {
    return plane == IZELPicture::kPlaneY ? 0 : offsetOf(plane - 1, pixelCount) + sizeOf(plane - 1, pixelCount);
}

void requireEven(int width) {
    if (width % 2 != 0)
        throw CZELError("CYV12Picture::getImagePlane nWidth must be a pow of 2!");
}

} // namespace

P<IMemoryBlock> CYV12Picture::getRGBData(int x, int y, int width, int height) {
    return getRGBPicture()->getRGBData(x, y, width, height);
}

void CYV12Picture::copyTo(void* destination, int stride, int x, int y, int width, int rows) {
    getRGBPicture()->copyTo(destination, stride, x, y, width, rows);
}

P<IZELPicture> CYV12Picture::getRGBPicture() {
    if (!rgbPicture_)
        rgbPicture_ = convertToRGB();
    return rgbPicture_;
}

P<IMemoryBlock> CYV12Picture::getImagePlane(int plane, int x, int y, int width, int height) {
    if (plane > kPlaneU)
        return nullptr;
    // A plane above U has already given null whatever the width, but one below Y still throws if
    // the width is odd.
    requireEven(width);
    if (plane < kPlaneY)
        return nullptr;

    const Rows rows = rowsOf(plane, x, y, width, height);
    const int size = sizeOf(plane, width * height);
    if (isWhole(x, y, width, height)) {
        if (plane == kPlaneY)
            return checkedData();
        // Passes the block along with the plane's address, which is good only while that block
        // lives.
        return createObject<CMemoryBlock>(size, startOf(plane), checkedData().get());
    }
    // An odd height can leave bytes over: 4x3 pixels make a chroma size of 3, but only one row of
    // 2 is copied, and newBlock() clears the rest.
    P<IMemoryBlock> block = newBlock(size, rows.length * rows.count);
    rows.copyTo(block->getData(), rows.length);
    return block;
}

void CYV12Picture::fillBlack(void* destination, int stride, int width, int rows) {
    // Each row takes 2 * width bytes of luma and as many of chroma, so with a stride below 4 *
    // width a row would overwrite the end of the one before.
    const ptrdiff_t runLength = ptrdiff_t{2} * width;
    for (ptrdiff_t row = 0; row < rows; ++row) {
        uint8_t* chroma = std::fill_n(static_cast<uint8_t*>(destination) + row * stride, runLength, kBlackLuma);
        std::fill_n(chroma, runLength, kNeutralChroma);
    }
}

void CYV12Picture::copyPlanesTo(void* destination, int stride, int planeOffsetHalf, int destinationHeight,
                                int destinationX, int destinationY, int x, int y, int width, int rows) {
    requireEven(width);
    auto* surface = static_cast<uint8_t*>(destination);
    const ptrdiff_t corner = ptrdiff_t{stride} * destinationY + destinationX;
    // Halving the corner halves both coordinates if destinationY is even: with a stride of 2048,
    // row 2, column 8 is byte 4104, and its half, 2052, is row 1, column 4. U lies
    // destinationHeight / 2 rows below V.
    const ptrdiff_t vCorner = corner / 2 + ptrdiff_t{2} * planeOffsetHalf;
    const ptrdiff_t uCorner = vCorner + ptrdiff_t{stride} * (destinationHeight / 2);
    rowsOf(kPlaneY, x, y, width, rows).copyTo(surface + corner, stride);
    rowsOf(kPlaneV, x, y, width, rows).copyTo(surface + vCorner, stride);
    rowsOf(kPlaneU, x, y, width, rows).copyTo(surface + uCorner, stride);
}

void CYV12Picture::shrinkToQuarter() {
    checkedData();
    // Rounds down to a multiple of 4, so chroma sizes come out whole: a width of 1000 gives 250,
    // then 248. Anything below 16 becomes 0.
    const int width = getWidth() / kShrinkFactor / 4 * 4;
    const int height = getHeight() / kShrinkFactor / 4 * 4;
    const int pixelCount = width * height;
    // Larger than the planes need, but the block's size is part of the serialized form.
    P<IMemoryBlock> block = newBlock(2 * pixelCount, static_cast<int>(bytesFor(pixelCount)));
    for (const int plane : {kPlaneY, kPlaneV, kPlaneU}) {
        uint8_t* destination = static_cast<uint8_t*>(block->getData()) + offsetOf(plane, pixelCount);
        const int step = subsamplingOf(plane);
        rowsOf(plane, 0, 0, getWidth(), getHeight()).shrinkTo(destination, width / step, height / step, 1);
    }
    replaceData(std::move(block), width, height);
}

int64_t CYV12Picture::bytesFor(int64_t pixelCount) const {
    // Each chroma plane is rounded down by itself, as in sizeOf().
    return pixelCount + 2 * (pixelCount / 4);
}

void CYV12Picture::replaceData(P<IMemoryBlock> data, int width, int height) {
    // The kept RGB form shows the old pixels and must go with them.
    rgbPicture_ = nullptr;
    CPictureBase::replaceData(std::move(data), width, height);
}

uint8_t* CYV12Picture::startOf(int plane) const {
    // Comes first because its check ensures that the product below fits an int.
    uint8_t* first = bytes();
    return first + offsetOf(plane, getWidth() * getHeight());
}

CYV12Picture::Rows CYV12Picture::rowsOf(int plane, int x, int y, int width, int height) const {
    requireInside(x, y, width, height);
    const uint8_t* start = startOf(plane);
    if (width == 0 || height == 0)
        return {};
    const int step = subsamplingOf(plane);
    const int stride = getWidth() / step;
    // For V in a picture 640 wide, a rectangle of 20x4 at 10,6 starts 3 * 320 + 5 = 965 bytes into
    // the plane and has 2 rows of 10 bytes.
    return {start + y / step * stride + x / step, stride, width / step, height / step};
}

P<IZELPicture> CYV12Picture::convertToRGB() const {
    const uint8_t* luma = startOf(kPlaneY);
    const int width = getWidth();
    const int height = getHeight();
    const int size = toByteCount(int64_t{width} * height * CRGBPicture::kPixelSize);
    // The conversion works on pairs of columns and rows. An odd width leaves the last column
    // unwritten and a single row is not converted at all, so the block is cleared first in these
    // cases.
    const bool fillsEveryPixel = width % 2 == 0 && height > 1;
    P<IMemoryBlock> block = newBlock(size, fillsEveryPixel ? size : 0);
    convertYV12ToRGB32(width, height, luma, startOf(kPlaneU), startOf(kPlaneV),
                       static_cast<uint32_t*>(block->getData()));
    // The rows are still in stored order, so the flag goes along for the RGB picture's copyTo() to
    // act on.
    return createObject<CRGBPicture>(manager(), getTimestamp(), std::move(block), width, height, isBottomUp());
}

} // namespace zel2::common
