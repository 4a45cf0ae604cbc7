#pragma once

#include "plugin/source/CDeinterlacer.h"
#include "plugin/source/CPictureMaker.h"
#include "plugin/source/CTrack.h"
#include "plugin/source/Decoders.h"

namespace zel2::ffmpeg {

// Puts out the pictures whose time is at or after the target. Their times never step back.
class CVideoTrack : public CTrack {
public:
    CVideoTrack(P<common::IPluginHost> host, const AVStream& stream, const TrackTiming& timing, Size outputSize,
                const VideoLayout& layout);

    void decode(const AVPacket& packet) override;

private:
    void onRestart(bool atBeginning) override;
    void drain() override;

    bool isUsable(const AVPacket& packet);
    void rememberPacket(const AVPacket& packet);
    void judgeLanding(const AVFrame& frame);
    void onDecoded(const AVFrame& frame);
    bool hasOnlyDecodingTimes() const { return layout_.isPacked || (lacksPresentationTimes_ && !decodesAhead_); }
    std::optional<double> getOwnTime(const AVFrame& frame) const;
    int getHeldBackFrames(int64_t timestamp) const;
    int countRecentDrops(int64_t timestamp, int lag) const;
    double stamp(const AVFrame& frame);
    void putOut(const AVFrame& frame, double time);

    const std::unique_ptr<CFFmpegDecoder> decoder_;
    CPictureMaker pictureMaker_;
    CDeinterlacer deinterlacer_;
    const double frameDuration_;
    const bool isCoverArt_;
    const VideoLayout layout_;

    bool needsKeyFrame_ = false;
    bool lacksPresentationTimes_ = false; // some packet came without one
    bool decodesAhead_; // some packet was decoded before it was due: the file keeps presentation times
    PacketPtr placeholder_ = makePacket(); // of a packed stream, for the last B-frame
    int64_t lastTimestamp_ = AV_NOPTS_VALUE;
    std::optional<double> lastTime_;
    double expectedTime_ = 0;
};

} // namespace zel2::ffmpeg
