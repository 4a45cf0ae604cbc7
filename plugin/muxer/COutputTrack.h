#pragma once

#include "plugin/muxer/CFFmpegMuxerInput.h"

namespace zel2::ffmpeg {

// Makes one input's stream and packets fit the container that they are copied into.
class COutputTrack {
public:
    // Describes the input in `stream`, which must outlive this. Comes before the container's header.
    COutputTrack(const CFFmpegMuxerInput& input, const AVOutputFormat& format, AVStream& stream);

    // False for a stream that the container would write, but in a way that no player can read.
    bool isPlayable() const { return isPlayable_; }
    // For a packet with both timestamps, after the header. False when its data is damaged.
    [[nodiscard]] bool adapt(AVPacket& packet);

private:
    bool openFilter(const char* name);
    void rescale(AVPacket& packet);

    AVStream& stream_;
    const AVRational inputTimeBase_;
    std::unique_ptr<AVBSFContext, FreeWith<av_bsf_free>> filter_;
    bool isPlayable_ = true;
    int64_t lastInputDts_ = AV_NOPTS_VALUE;
    int64_t lastDts_ = AV_NOPTS_VALUE;
};

} // namespace zel2::ffmpeg
