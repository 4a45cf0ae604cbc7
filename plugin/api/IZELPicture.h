#pragma once

#include "plugin/api/Base.h"

namespace zel2::common {

// One video frame, for one thread at a time. Rectangles are in pixels and must lie inside it. The plug-in's pictures
// are ISerializable too, which a cast reaches.
class IZELPicture : public virtual IBase {
public:
    enum Type {
        kRGB = 1,  // blue, green, red and alpha, without gaps between rows
        kYV12 = 4, // the Y plane, then V and U at half the width and height
    };
    enum Plane { kPlaneY, kPlaneV, kPlaneU };

    // In seconds.
    virtual double getTimestamp() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    // The first stored row is the bottom of the image.
    virtual bool isBottomUp() const = 0;

    // For these three a YV12 picture converts itself, once.
    // Stored rows. The whole picture is its own memory, anything less a copy.
    virtual P<IMemoryBlock> getRGBData(int x, int y, int width, int height) = 0;
    // Rows from the top, `stride` bytes apart.
    virtual void copyTo(void* destination, int stride, int x, int y, int width, int rows) = 0;
    // A picture of the type kRGB.
    virtual P<IZELPicture> getRGBPicture() = 0;

    virtual int getPictureType() const = 0;
    // Null for a plane that the type lacks. The whole of plane 0 is all the picture's memory, the other planes
    // included. YV12 throws CZELError for an odd width.
    virtual P<IMemoryBlock> getImagePlane(int plane, int x, int y, int width, int height) = 0;

    // These two write a YV12 picture to a surface of the host's, and do nothing for RGB.
    // Each row gets 2 * width bytes of 16, then as many of 128.
    virtual void fillBlack(void* destination, int stride, int width, int rows) = 0;
    // The V rows begin 2 * planeOffsetHalf bytes into the surface and the U rows destinationHeight / 2 rows below them,
    // all `stride` bytes apart.
    virtual void copyPlanesTo(void* destination, int stride, int planeOffsetHalf, int destinationHeight,
                              int destinationX, int destinationY, int x, int y, int width, int rows) = 0;
    // Of the host's shader that shows this type; null for RGB.
    virtual String getShaderEntryName() const = 0;

    // Keeps every fourth row and column.
    virtual void shrinkToQuarter() = 0;
};

} // namespace zel2::common
