#pragma once

#include "plugin/picture/CPictureBase.h"

namespace zel2::common {

// A picture of width x height bytes of Y, then a quarter as many of V and of U. Both sizes should be even.
//
// Its RGB form is made on first need and kept until the pixels change; a later setTimestamp does not reach it.
class CYV12Picture : public CPictureBase {
public:
    using CPictureBase::CPictureBase;

    P<IMemoryBlock> getRGBData(int x, int y, int width, int height) override;
    void copyTo(void* destination, int stride, int x, int y, int width, int rows) override;
    P<IZELPicture> getRGBPicture() override;

    int getPictureType() const override { return kYV12; }
    P<IMemoryBlock> getImagePlane(int plane, int x, int y, int width, int height) override;

    void fillBlack(void* destination, int stride, int width, int rows) override;
    void copyPlanesTo(void* destination, int stride, int planeOffsetHalf, int destinationHeight, int destinationX,
                      int destinationY, int x, int y, int width, int rows) override;
    String getShaderEntryName() const override { return "yv12rgbMain"; }

    void shrinkToQuarter() override;

private:
    int64_t bytesFor(int64_t pixelCount) const override;
    void replaceData(P<IMemoryBlock> data, int width, int height) override;

    uint8_t* startOf(int plane) const;
    // The rectangle is in pixels, whatever the plane.
    Rows rowsOf(int plane, int x, int y, int width, int height) const;
    P<IZELPicture> convertToRGB() const;

    P<IZELPicture> rgbPicture_;
};

} // namespace zel2::common
