/*
 * Serves rectangles of a packed 32-bit picture, as the shared block when the whole picture is
 * asked for and otherwise as a copy without gaps. rowsOf() checks each rectangle and turns it into
 * addresses.
 */
#include "plugin/picture/CRGBPicture.h"

namespace zel2::common {

P<IMemoryBlock> CRGBPicture::getRGBData(int x, int y, int width, int height) {
    if (isWhole(x, y, width, height))
        return checkedData();
    const Rows rows = rowsOf(Order::Stored, x, y, width, height);
    P<IMemoryBlock> block = manager()->getMemoryBlock(rows.length * rows.count);
    rows.copyTo(block->getData(), rows.length);
    return block;
}

void CRGBPicture::copyTo(void* destination, int stride, int x, int y, int width, int rows) {
    // Turns a bottom-up picture the right way round for the destination, whereas getRGBData()
    // keeps the stored order.
    rowsOf(isBottomUp() ? Order::Reversed : Order::Stored, x, y, width, rows).copyTo(destination, stride);
}

P<IMemoryBlock> CRGBPicture::getImagePlane(int plane, int x, int y, int width, int height) {
    return plane <= 0 ? getRGBData(x, y, width, height) : nullptr;
}

void CRGBPicture::shrinkToQuarter() {
    const Rows rows = rowsOf(Order::Stored, 0, 0, getWidth(), getHeight());
    const int width = getWidth() / kShrinkFactor;
    const int height = getHeight() / kShrinkFactor;
    P<IMemoryBlock> block = manager()->getMemoryBlock(width * height * kPixelSize);
    rows.shrinkTo(block->getData(), width, height, kPixelSize);
    replaceData(std::move(block), width, height);
}

CRGBPicture::Rows CRGBPicture::rowsOf(Order order, int x, int y, int width, int height) const {
    requireInside(x, y, width, height);
    if (width == 0 || height == 0)
        return {};
    const uint8_t* column = bytes() + x * kPixelSize;
    const int stride = getWidth() * kPixelSize;
    // In a picture of 4 rows, y = 0 starts at stored row 3, and the negative stride leads up to
    // row 0.
    if (order == Order::Reversed)
        return {column + (getHeight() - 1 - y) * stride, -stride, width * kPixelSize, height};
    return {column + y * stride, stride, width * kPixelSize, height};
}

} // namespace zel2::common
