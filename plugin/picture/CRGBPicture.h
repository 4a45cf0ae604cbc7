/*
 * Defines the picture type whose pixels are already RGB, so it returns itself as its RGB form and
 * treats its single block as plane 0.
 */
#pragma once

#include "plugin/picture/CPictureBase.h"

namespace zel2::common {

// A picture of width x height pixels of blue, green, red and alpha, without gaps between rows.
class CRGBPicture : public CPictureBase {
public:
    static constexpr int kPixelSize = 4;

    using CPictureBase::CPictureBase;

    P<IMemoryBlock> getRGBData(int x, int y, int width, int height) override;
    void copyTo(void* destination, int stride, int x, int y, int width, int rows) override;
    P<IZELPicture> getRGBPicture() override { return this; }

    int getPictureType() const override { return kRGB; }
    P<IMemoryBlock> getImagePlane(int plane, int x, int y, int width, int height) override;

    // There are no separate planes to fill or copy, so both calls leave the destination untouched.
    void fillBlack(void*, int, int, int) override {}
    void copyPlanesTo(void*, int, int, int, int, int, int, int, int, int) override {}
    String getShaderEntryName() const override { return nullString; }

    void shrinkToQuarter() override;

private:
    // Reversed counts y from the last stored row and goes backward.
    enum class Order { Stored, Reversed };

    // Multiplies in 64 bits, and fits() bounds the count beforehand.
    int64_t bytesFor(int64_t pixelCount) const override { return pixelCount * kPixelSize; }
    Rows rowsOf(Order order, int x, int y, int width, int height) const;
};

} // namespace zel2::common
