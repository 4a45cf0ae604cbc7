#pragma once

#include <functional>

#include "plugin/ffmpeg/CodecContext.h"
#include "plugin/source/Items.h"

namespace zel2::ffmpeg {

// Packets in, frames out. A packet that does not decode gives none.
class CDecoder {
public:
    using OnFrame = std::function<void(const AVFrame&)>;

    virtual ~CDecoder() = default;

    // A null packet is the end, and brings out the frames that were held back.
    virtual void decode(const AVPacket* packet, const OnFrame& onFrame) = 0;
    virtual void reset() = 0;
    // The AC-3 audio coding mode of the last frame.
    virtual int getAcmod() const { return DecodedAudioFormat::kNoAcmod; }
};

class CFFmpegDecoder : public CDecoder {
public:
    explicit CFFmpegDecoder(CodecContextPtr context) : context_(std::move(context)) {}

    void decode(const AVPacket* packet, const OnFrame& onFrame) override;
    void reset() override { avcodec_flush_buffers(context_.get()); }

    // The pictures by which decoding runs behind for the sake of B-frames.
    int getReorderDelay() const { return context_->has_b_frames; }

private:
    CodecContextPtr context_;
    FramePtr frame_ = makeFrame();
};

// These throw CZELError.
std::unique_ptr<CFFmpegDecoder> openVideoDecoder(const AVStream& stream);
std::unique_ptr<CFFmpegDecoder> openAudioDecoder(const AVStream& stream);

} // namespace zel2::ffmpeg
