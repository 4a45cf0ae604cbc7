/*
 * Keeps a picture's time, size and pixel block, and checks them for the subclasses, which tell
 * through bytesFor() how much data a number of pixels takes. Reading access goes through
 * checkedData(), while a new block and its size come in together through replaceData(), which a
 * subclass can extend to drop what it derived from the old pixels.
 */
#include "plugin/picture/CPictureBase.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "plugin/api/CZELError.h"

namespace zel2::common {
namespace {

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

// A negative stride walks upward through memory. Empty rows have a null `first`, which memcpy must
// not be given even for zero bytes.
void CPictureBase::Rows::copyTo(void* destination, ptrdiff_t destinationStride) const {
    if (length == 0)
        return;
    for (int row = 0; row < count; ++row)
        std::memcpy(static_cast<uint8_t*>(destination) + row * destinationStride, first + row * stride, length);
}

// Picks samples without averaging and writes them without gaps. With a stride of 64 and 4-byte
// samples, row 1, column 2 comes from byte 4 * (64 + 8) = 288, which is row 4, column 8.
void CPictureBase::Rows::shrinkTo(void* destination, int width, int height, int sampleSize) const {
    auto* out = static_cast<uint8_t*>(destination);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            out = std::copy_n(first + kShrinkFactor * (row * stride + column * sampleSize), sampleSize, out);
    }
}

CPictureBase::CPictureBase(P<IMemoryManager> manager, double timestamp, P<IMemoryBlock> data, int width, int height,
                           bool bottomUp)
    : manager_(std::move(manager)),
      timestamp_(timestamp),
      data_(std::move(data)),
      width_(width),
      height_(height),
      bottomUp_(bottomUp) {}

void CPictureBase::serialize(IDataOutStream* out) const {
    // Checked before the first write, so a picture with too little data puts nothing into the
    // stream.
    const P<IMemoryBlock>& data = checkedData();
    out->writeDouble(timestamp_);
    out->writeInt(width_);
    out->writeInt(height_);
    out->writeBool(bottomUp_);
    data->serialize(out);
}

bool CPictureBase::deserialize(IDataInStream* in) {
    const double timestamp = in->readDouble();
    const int width = in->readInt();
    const int height = in->readInt();
    const bool bottomUp = in->readBool();
    // The block's own form, read here so that its size is checked first and the pool is asked for the right one.
    const int size = in->readInt();
    // Also turns away a negative size, as the pixel count is at least 0.
    if (!fits(width, height, size))
        return false;
    P<IMemoryBlock> data = manager_->getMemoryBlock(size);
    in->readFully(data->getData(), size);

    // Assigned only after the last read, so one that throws changes nothing.
    timestamp_ = timestamp;
    bottomUp_ = bottomUp;
    replaceData(std::move(data), width, height);
    return true;
}

void CPictureBase::replaceData(P<IMemoryBlock> data, int width, int height) {
    data_ = std::move(data);
    width_ = width;
    height_ = height;
}

void CPictureBase::requireInside(int x, int y, int width, int height) const {
    // Widened because x + width may overflow an int. An empty rectangle on the far edge passes.
    if (std::min({x, y, width, height}) < 0 || int64_t{x} + width > width_ || int64_t{y} + height > height_) {
        throw CZELError(String::fromUTF8("IZELPicture: The rectangle of " + sizeText(width, height) + " at " +
                                         std::to_string(x) + "," + std::to_string(y) + " is outside the picture of " +
                                         sizeText(width_, height_) + "."));
    }
}

bool CPictureBase::isWhole(int x, int y, int width, int height) const {
    return x == 0 && y == 0 && width == width_ && height == height_;
}

// Checked at every use, since whoever shares the block can resize it.
const P<IMemoryBlock>& CPictureBase::checkedData() const {
    if (!data_ || !fits(width_, height_, data_->getSize()))
        throw CZELError(String::fromUTF8("IZELPicture: Too little data for " + sizeText(width_, height_) + " pixels."));
    return data_;
}

P<IMemoryBlock> CPictureBase::newBlock(int size, int usedSize) const {
    P<IMemoryBlock> block = manager_->getMemoryBlock(size);
    std::fill_n(static_cast<uint8_t*>(block->getData()) + usedSize, size - usedSize, 0);
    return block;
}

bool CPictureBase::fits(int width, int height, int blockSize) const {
    // The first comparison of the count keeps bytesFor from overflowing.
    const int64_t pixelCount = int64_t{width} * height;
    // Passing also proves that width * height fits an int, which subclasses count on when they
    // work out offsets.
    return width >= 0 && height >= 0 && pixelCount <= blockSize && bytesFor(pixelCount) <= blockSize;
}

} // namespace zel2::common
