/*
 * Copies or converts decoded frames into pictures in the host's memory. A 4:2:0 frame that already
 * has the output's size, with even sides, is copied as YV12; make() sends the others through a
 * scaler to 32-bit RGB. The choice is made anew for each frame, because a stream may change its
 * size or format midway. The scaler and the padded frame are kept between calls and changed by
 * them, so calls of make() on one object must not overlap.
 */
#include "plugin/source/CPictureMaker.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include "core/error/ByteCount.h"
#include "plugin/api/CZELError.h"
#include "plugin/picture/CRGBPicture.h"
#include "plugin/picture/CYV12Picture.h"

namespace zel2::ffmpeg {
namespace {

constexpr int kBytesPerPixel = 4;
// libswscale writes this many pixels at a time. It overruns a row that ends in between, or leaves its end unwritten.
constexpr int kScalerStep = 16;

[[noreturn]] void throwNoScaler() {
    throw common::CZELError("CFFmpegVideo: could not allocate SWScontext");
}

} // namespace

CPictureMaker::CPictureMaker(P<common::IPluginHost> host, const AVCodecParameters& stream, Size size)
    : host_(std::move(host)), size_(size) {
    // Also bounds width * height, so that copyToYV12() can calculate plane sizes in int.
    if (av_image_check_size(size.width, size.height, 0, nullptr) < 0)
        throwNoScaler();
    if (const Size frameSize = {stream.width, stream.height}; !fitsYV12(frameSize, stream.format))
        prepareScaler(frameSize, stream.format);
}

P<common::IZELPicture> CPictureMaker::make(const AVFrame& frame, double time) {
    const P<IMemoryManager> memory = host_->getMemoryManager();
    const int64_t pixels = int64_t{size_.width} * size_.height;
    if (fitsYV12({frame.width, frame.height}, frame.format)) {
        // 640x480 takes 307200 bytes of luma and half as many for both chroma planes together,
        // 460800 in all.
        const P<IMemoryBlock> block = memory->getMemoryBlock(toByteCount(pixels + pixels / 2));
        copyToYV12(frame, static_cast<uint8_t*>(block->getData()));
        return createObject<common::CYV12Picture>(memory, time, block, size_.width, size_.height, false);
    }
    const P<IMemoryBlock> block = memory->getMemoryBlock(toByteCount(pixels * kBytesPerPixel));
    scaleToRGB(frame, static_cast<uint8_t*>(block->getData()));
    return createObject<common::CRGBPicture>(memory, time, block, size_.width, size_.height, false);
}

bool CPictureMaker::fitsYV12(Size frameSize, int format) const {
    // With an odd width such as 5, FFmpeg's chroma rows hold 3 samples, where copyToYV12() would
    // copy 5 / 2 = 2.
    return format == AV_PIX_FMT_YUV420P && frameSize == size_ && size_.width % 2 == 0 && size_.height % 2 == 0;
}

void CPictureMaker::copyToYV12(const AVFrame& frame, uint8_t* destination) const {
    // YV12 puts V before U, while FFmpeg keeps U in plane 1. The rows are packed without the
    // frame's padding.
    for (const int plane : {0, 2, 1}) {
        const int width = plane == 0 ? size_.width : size_.width / 2;
        const int height = plane == 0 ? size_.height : size_.height / 2;
        av_image_copy_plane(destination, width, frame.data[plane], frame.linesize[plane], width, height);
        destination += width * height;
    }
}

void CPictureMaker::prepareScaler(Size frameSize, int format) {
    if (scaler_ && frameSize == scalerSize_ && format == scalerFormat_)
        return;
    // libswscale aborts on a format that it does not know.
    const auto pixelFormat = static_cast<AVPixelFormat>(format);
    if (!sws_isSupportedInput(pixelFormat))
        throwNoScaler();
    scaler_.reset(sws_getContext(frameSize.width, frameSize.height, pixelFormat, size_.width, size_.height,
                                 AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr));
    // The former scaler is gone by now. As scaler_ is null, the next frame tries again, whatever
    // the old scalerSize_ and scalerFormat_ say.
    if (!scaler_)
        throwNoScaler();
    scalerSize_ = frameSize;
    scalerFormat_ = format;
}

void CPictureMaker::scaleToRGB(const AVFrame& frame, uint8_t* destination) {
    prepareScaler({frame.width, frame.height}, frame.format);
    const auto scale = [&](uint8_t* rows, int stride) {
        uint8_t* const planes[4] = {rows};
        const int strides[4] = {stride};
        if (sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) != size_.height)
            throwNoScaler();
    };
    const int rowSize = size_.width * kBytesPerPixel;
    // A width of 640 is 40 full steps; 650 ends within a step and goes through the padded frame,
    // which is 666 wide.
    if (size_.width % kScalerStep == 0)
        return scale(destination, rowSize);

    if (!padded_) {
        FramePtr padded = makeFrame();
        padded->format = AV_PIX_FMT_BGRA;
        padded->width = size_.width + kScalerStep;
        padded->height = size_.height;
        if (av_frame_get_buffer(padded.get(), 0) < 0)
            throw std::bad_alloc();
        // Kept only once it has its buffer, so after a failure the next frame starts afresh.
        padded_ = std::move(padded);
    }
    scale(padded_->data[0], padded_->linesize[0]);
    av_image_copy_plane(destination, rowSize, padded_->data[0], padded_->linesize[0], rowSize, size_.height);
}

} // namespace zel2::ffmpeg
