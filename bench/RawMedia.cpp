/*
 * Loads a whole file of raw video or sound and cuts it into the pictures or chunks that an encoder
 * is fed with. Both readers start from readFile; readPictures then copies each frame into a block
 * of its own, which a CRawPicture serves plane by plane. Time stamps come from the position in the
 * file alone, as raw media carries none.
 */
#include "RawMedia.h"

#include <windows.h>

#include <stdexcept>

#include "core/thread/KernelHandle.h"
#include "data/memory/CMemoryBlock.h"
#include "examples/host/Items.h"

namespace zel2::bench {
namespace {

constexpr double kFrameRate = 25;

[[noreturn]] void refuse() {
    throw std::logic_error("the benchmark's pictures can only be encoded");
}

// A YV12 picture of the host's, which gives what an encoder asks for and nothing else.
class CRawPicture : public CObject, public virtual IZELPicture {
public:
    CRawPicture(double time, int width, int height, P<IMemoryBlock> data)
        : time_(time), width_(width), height_(height), data_(std::move(data)) {}

    double getTimestamp() const override { return time_; }
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    bool isBottomUp() const override { return false; }
    int getPictureType() const override { return kYV12; }

    P<IMemoryBlock> getImagePlane(int plane, int x, int y, int width, int height) override {
        // Only the whole picture is served. A request for a part of it throws.
        if (x != 0 || y != 0 || width != width_ || height != height_)
            refuse();
        // The answer is the block of the entire frame, whose first width * height bytes are the Y
        // plane.
        if (plane == kPlaneY)
            return data_;
        if (plane != kPlaneV && plane != kPlaneU)
            return nullptr;
        // Y takes four of these sizes, then comes V, then U. At 640 x 480 size is 76800, so V
        // starts at byte 307200 and U at 384000. Width and height have to be even for the planes
        // to fit.
        const int size = width_ * height_ / 4;
        auto* const start = static_cast<uint8_t*>(data_->getData()) + (plane == kPlaneV ? 4 : 5) * size;
        // The start lies within the memory of data_, so data_ is handed over along with it.
        return createObject<CMemoryBlock>(size, start, data_.get());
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

std::vector<uint8_t> readFile(const std::string& path) {
    const std::wstring name = String::fromUTF8(path).toWide();
    const win32::KernelHandle file(
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size))
        throw std::runtime_error("cannot read " + path);
    std::vector<uint8_t> bytes(size.QuadPart);
    DWORD done = 0;
    for (size_t at = 0; at < bytes.size(); at += done) {
        // ReadFile counts in 32 bits, so a large file is read in pieces of at most 1 GiB. It may
        // deliver less than asked, and the loop moves on by what really came.
        const auto count = static_cast<DWORD>(std::min<size_t>(bytes.size() - at, 1 << 30));
        // A successful read of 0 bytes means that the file ended before its reported size. Without
        // this check the loop would go on forever.
        if (!ReadFile(file.get(), bytes.data() + at, count, &done, nullptr) || done == 0)
            throw std::runtime_error("cannot read " + path);
    }
    return bytes;
}

} // namespace

std::vector<P<IZELPicture>> readPictures(const std::string& path, int width, int height) {
    const std::vector<uint8_t> bytes = readFile(path);
    // Full luma and two quarter planes make 3 / 2 bytes per pixel: 640 x 480 takes 460800.
    // Starting with a size_t keeps the product from being worked out in int.
    const size_t frameSize = size_t{1} * width * height * 3 / 2;
    std::vector<P<IZELPicture>> pictures;
    // An incomplete frame at the end is left out.
    for (size_t at = 0; at + frameSize <= bytes.size(); at += frameSize) {
        const P<IMemoryBlock> block = makeMemoryBlock(static_cast<int>(frameSize));
        block->assign(bytes.data() + at, static_cast<int>(frameSize));
        // The number of pictures so far is the index of this one, so picture 50 gets 50 / 25 = 2
        // s.
        pictures.push_back(createObject<CRawPicture>(pictures.size() / kFrameRate, width, height, block));
    }
    return pictures;
}

std::vector<P<audio::IAudioChunk>> readChunks(const std::string& path, const SourceOptions& pcm) {
    const std::vector<uint8_t> bytes = readFile(path);
    const auto* const samples = reinterpret_cast<const int16_t*>(bytes.data());
    // The division drops an odd byte at the end.
    const size_t count = bytes.size() / sizeof(int16_t);
    // Counts the values of all channels: 48000 Hz in stereo gives 96000 a second.
    const size_t perSecond = size_t{1} * pcm.nSampleRate * pcm.nChannels;
    std::vector<P<audio::IAudioChunk>> chunks;
    for (size_t at = 0; at < count; at += perSecond) {
        // The last chunk may be shorter than a second. All before it are full, so a chunk's index
        // is also its start in seconds.
        const std::span<const int16_t> second(samples + at, std::min(perSecond, count - at));
        chunks.push_back(host::makeAudioChunk(static_cast<double>(chunks.size()), second));
    }
    return chunks;
}

} // namespace zel2::bench
