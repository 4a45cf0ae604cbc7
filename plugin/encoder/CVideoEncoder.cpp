/*
 * Turns each picture into a frame and hands it to the base class, which passes finished packets
 * back through deliver(). The constructor applies the settings and prepares the pass before
 * start(), so that flags and statistics are in the context by then. One frame serves for all
 * pictures, and its time stamp counts them.
 */
#include "plugin/encoder/CVideoEncoder.h"

#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "plugin/api/CZELError.h"
#include "plugin/encoder/EncoderSettings.h"
#include "plugin/encoder/TwoPassLog.h"

namespace zel2::ffmpeg {

using namespace common;

constexpr uint8_t kNeutralChroma = 128;

CVideoEncoder::CVideoEncoder(const Target& target, const FormatOptions& options, const IURI* uri) : CEncoder(target) {
    applyVideoOptions(context(), options);
    if (options.nTwoPass == FormatOptions::kFirstPass) {
        context().flags |= AV_CODEC_FLAG_PASS1;
        firstPassLog_ = createTwoPassLog(uri);
    } else if (options.nTwoPass == FormatOptions::kSecondPass) {
        prepareSecondPass(uri);
    }
    start();

    // Taken from the context after start(). write() measures each picture against this size.
    frame_->format = context().pix_fmt;
    frame_->width = context().width;
    frame_->height = context().height;
    frame_->sample_aspect_ratio = {1, 1};
}

void CVideoEncoder::prepareSecondPass(const IURI* uri) {
    secondPassLog_ = readTwoPassLog(uri);
    if (!isTwoPassLogUsable(secondPassLog_, context().max_b_frames))
        throw CZELError("CFFmpegFormat: the two-pass log is damaged or was made with other options", uri);
    context().flags |= AV_CODEC_FLAG_PASS2;
    // Only a pointer is handed over, so the string must be neither changed nor reassigned from
    // here on.
    context().stats_in = secondPassLog_.data();
}

void CVideoEncoder::write(IZELPicture& picture) {
    if (picture.getPictureType() != IZELPicture::kYV12)
        throw CZELError("CFFmpegFormat: wrong image type for encoder");
    if (picture.getWidth() != frame_->width || picture.getHeight() != frame_->height)
        throw CZELError("CFFmpegFormat: wrong image size for encoder");

    // The encoder may still refer to the previous picture's buffer. This has to come before the
    // copies, which look up the plane's address afresh.
    makeWritable(*frame_);
    copyPlane(picture, IZELPicture::kPlaneY, 0);
    copyPlane(picture, IZELPicture::kPlaneU, 1);
    copyPlane(picture, IZELPicture::kPlaneV, 2);
    frame_->pts = pictureCount_++;
    encode(frame_.get());
}

void CVideoEncoder::copyPlane(IZELPicture& picture, int plane, int framePlane) {
    const int subsampling = plane == IZELPicture::kPlaneY ? 1 : 2;
    const int width = frame_->width / subsampling;
    const int rows = frame_->height / subsampling;
    const P<IMemoryBlock> block = picture.getImagePlane(plane, 0, 0, frame_->width, frame_->height);
    // A 720x576 picture must give 720 * 576 = 414720 bytes for Y and 360 * 288 = 103680 for each
    // colour plane.
    if (!block || block->getSize() < width * rows)
        throw CZELError("CFFmpegFormat: the image lacks some of its pixels");
    uint8_t* const data = frame_->data[framePlane];
    const int stride = frame_->linesize[framePlane];
    av_image_copy_plane(data, stride, static_cast<const uint8_t*>(block->getConstData()), width, width, rows);
    // Of an odd height the picture has a row of colour fewer than the frame, which repeats its last.
    for (int row = rows; row < (frame_->height + subsampling - 1) / subsampling; ++row) {
        // A height of 5 gives 2 rows of colour for the frame's 3, so row 2 repeats row 1. A height
        // of 1 gives none to repeat, and the row becomes colourless.
        if (row > 0)
            std::memcpy(data + row * stride, data + (row - 1) * stride, width);
        else
            std::memset(data, kNeutralChroma, width);
    }
}

void CVideoEncoder::deliver(AVPacket& packet) {
    // In a first pass the statistics go to the log and the packet is dropped, so the output gets
    // no picture from it.
    if (const char* const statistics = context().stats_out; firstPassLog_ && statistics) {
        firstPassLog_->write(statistics, static_cast<int>(std::strlen(statistics)));
        return;
    }
    packet.duration = 1; // or an MP4 would end where its last picture begins
    CEncoder::deliver(packet);
}

} // namespace zel2::ffmpeg
