#pragma once

#include <cstddef>
#include <cstdint>

#include "core/object/CObject.h"
#include "data/stream/ISerializable.h"
#include "plugin/api/IZELPicture.h"
#include "plugin/picture/IZELPictureInt.h"

namespace zel2::common {

// What pictures of every type share: a time, a size and a block of pixels.
//
// A rectangle that leaves the picture throws CZELError, and so does a block too small for it. A picture never writes
// to its block but takes a new one, so the blocks it has handed out keep their place and their bytes.
class CPictureBase : public CObject,
                     public virtual IZELPicture,
                     public virtual IZELPictureInt,
                     public virtual ISerializable {
public:
    // Shares `data`, which may be null for a picture that is to be deserialized. Further blocks come from `manager`.
    CPictureBase(P<IMemoryManager> manager, double timestamp, P<IMemoryBlock> data, int width, int height,
                 bool bottomUp);

    double getTimestamp() const override { return timestamp_; }
    void setTimestamp(double seconds) override { timestamp_ = seconds; }
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    bool isBottomUp() const override { return bottomUp_; }

    void serialize(IDataOutStream* out) const override;
    // A failure leaves the picture as it was.
    bool deserialize(IDataInStream* in) override;

protected:
    static constexpr int kShrinkFactor = 4;

    // A rectangle of bytes in memory.
    struct Rows {
        void copyTo(void* destination, ptrdiff_t destinationStride) const;
        // Fills `width` x `height` samples with every fourth of every fourth row.
        void shrinkTo(void* destination, int width, int height, int sampleSize) const;

        const uint8_t* first = nullptr;
        ptrdiff_t stride = 0;
        int length = 0;
        int count = 0;
    };

    virtual int64_t bytesFor(int64_t pixelCount) const = 0;
    virtual void replaceData(P<IMemoryBlock> data, int width, int height);

    void requireInside(int x, int y, int width, int height) const;
    bool isWhole(int x, int y, int width, int height) const;
    const P<IMemoryBlock>& checkedData() const;
    uint8_t* bytes() const { return static_cast<uint8_t*>(checkedData()->getData()); }

    const P<IMemoryManager>& manager() const { return manager_; }
    // Only the first `usedSize` bytes are left for the caller to fill: a pooled block holds its last user's data.
    P<IMemoryBlock> newBlock(int size, int usedSize) const;

private:
    bool fits(int width, int height, int blockSize) const;

    P<IMemoryManager> manager_;
    double timestamp_;
    P<IMemoryBlock> data_;
    int width_;
    int height_;
    bool bottomUp_;
};

} // namespace zel2::common
