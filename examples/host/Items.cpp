/*
 * Builds pictures and audio chunks in memory for an encoder to read. RGB pixels become one YV12
 * block with the Y plane first, then V, then U, and the picture object hands out its planes from
 * that block. Pictures from elsewhere take the same path, unless they are YV12 already. Methods
 * that these objects do not support end in refuse, which throws CError.
 */
#include "Items.h"

#include <vector>

namespace zel2::host {
namespace {

// The attribute lets methods with a return type consist of this call alone, without a return
// statement.
[[noreturn]] void refuse() {
    throw CError("the example host's pictures and chunks can only be encoded");
}

// Both sides must be even, because the V and U planes have half as many columns and rows.
// makeYV12Picture crops them before it makes one.
class CPicture : public CObject, public virtual IZELPicture {
public:
    CPicture(double time, int width, int height, P<IMemoryBlock> data)
        : time_(time), width_(width), height_(height), data_(std::move(data)) {}

    double getTimestamp() const override { return time_; }
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    bool isBottomUp() const override { return false; }
    int getPictureType() const override { return kYV12; }

    P<IMemoryBlock> getImagePlane(int plane, int x, int y, int width, int height) override {
        if (x != 0 || y != 0 || width != width_ || height != height_)
            refuse();
        // Y is the whole block, not a copy: the plane starts at its first byte, and V and U lie
        // behind it. An unknown plane gives null.
        if (plane != kPlaneV && plane != kPlaneU)
            return plane == kPlaneY ? data_ : nullptr;
        // A picture of 4x2 has 8 bytes of Y and a size of 2 here, so V starts at 4 * 2 = 8 and U
        // at 5 * 2 = 10, in a block of 12.
        const int size = width_ * height_ / 4;
        P<IMemoryBlock> block = makeMemoryBlock(size);
        block->assign(static_cast<const uint8_t*>(data_->getConstData()) + (plane == kPlaneV ? 4 : 5) * size, size);
        return block;
    }

    P<IMemoryBlock> getRGBData(int, int, int, int) override { refuse(); }
    void copyTo(void*, int, int, int, int, int) override { refuse(); }
    P<IZELPicture> getRGBPicture() override { refuse(); }
    void fillBlack(void*, int, int, int) override { refuse(); }
    void copyPlanesTo(void*, int, int, int, int, int, int, int, int, int) override { refuse(); }
    String getShaderEntryName() const override { refuse(); }
    void shrinkToQuarter() override { refuse(); }

private:
    const double time_;
    const int width_;
    const int height_;
    const P<IMemoryBlock> data_;
};

// The pointer from getData belongs to the block, so it must not be used after the last holder of
// that block is gone.
class CChunk : public CObject, public virtual audio::IAudioChunk {
public:
    CChunk(double time, P<IMemoryBlock> data) : time_(time), data_(std::move(data)) {}

    double getTimestamp() const override { return time_; }
    const void* getData() const override { return data_->getConstData(); }
    int getSize() const override { return data_->getSize(); }
    P<IMemoryBlock> getMemoryBlock() const override { return data_; }

    void serialize(IDataOutStream*) const override { refuse(); }
    bool deserialize(IDataInStream*) override { refuse(); }

private:
    const double time_;
    const P<IMemoryBlock> data_;
};

// One row of the BT.601 matrix for the video range, in 256ths.
struct Weights {
    // Adding 128 before the shift rounds to the nearest. White gives 220 * 255 + 128 = 56228 for
    // Y, which is 219 after the shift and 235 with the offset; black gives 16. The weights of V
    // and U add up to 0, so any grey gives 128.
    int apply(const Pixel& pixel) const {
        return offset + ((red * pixel.red + green * pixel.green + blue * pixel.blue + 128) >> 8);
    }

    int red, green, blue, offset;
};

constexpr Weights kY{66, 129, 25, 16};
constexpr Weights kV{112, -94, -18, 128};
constexpr Weights kU{-38, -74, 112, 128};

} // namespace

// The width must not be 0, as the number of rows comes from dividing by it. With 15 pixels and a
// width of 5, the 5x3 picture is cropped to 4x2 and takes 12 bytes.
P<IZELPicture> makeYV12Picture(double time, std::span<const Pixel> pixels, int width) {
    const int columns = cropToEven(width);
    const int rows = cropToEven(pixels.size() / width);
    const P<IMemoryBlock> data = makeMemoryBlock(columns * rows / 2 * 3);
    auto* next = static_cast<uint8_t*>(data->getData());

    for (int y = 0; y < rows; ++y) {
        // Rows start at multiples of the full width, while only the cropped columns are read.
        for (const Pixel& pixel : pixels.subspan(y * width, columns))
            *next++ = kY.apply(pixel);
    }
    // V goes before U, which is where getImagePlane looks for them.
    for (const Weights& weights : {kV, kU}) {
        const auto at = [&](int x, int y) { return weights.apply(pixels[y * width + x]); };
        for (int y = 0; y < rows; y += 2) {
            for (int x = 0; x < columns; x += 2)
                *next++ = (at(x, y) + at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1) + 2) / 4;
        }
    }
    return createObject<CPicture>(time, columns, rows, data);
}

P<IZELPicture> toYV12(const P<IZELPicture>& picture) {
    if (picture->getPictureType() == IZELPicture::kYV12)
        return picture;
    const int width = picture->getWidth();
    const int height = picture->getHeight();
    std::vector<Pixel> pixels(width * height);
    // The rows are packed without gaps, since makeYV12Picture expects pixel (x, y) at y * width +
    // x.
    picture->copyTo(pixels.data(), width * sizeof(Pixel), 0, 0, width, height);
    return makeYV12Picture(picture->getTimestamp(), pixels, width);
}

P<audio::IAudioChunk> makeAudioChunk(double time, std::span<const int16_t> samples) {
    const P<IMemoryBlock> data = makeMemoryBlock(0);
    // The size is in bytes, so 1024 samples make a chunk of 2048.
    data->assign(samples.data(), samples.size_bytes());
    return createObject<CChunk>(time, data);
}

} // namespace zel2::host
