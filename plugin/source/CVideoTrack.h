#pragma once

#include "plugin/source/CDeinterlacer.h"
#include "plugin/source/CPictureMaker.h"
#include "plugin/source/CTrack.h"
#include "plugin/source/Decoders.h"

namespace zel2::ffmpeg {

// Puts out the pictures whose time is at or after the target. Their times never step back.
class CVideoTrack : public CTrack {
public:
    CVideoTrack(P<common::IPluginHost> host, const AVStream& stream, const TrackTiming& timing, Size outputSize);

    void decode(const AVPacket& packet) override;

private:
    void onRestart(bool atBeginning) override;
    void drain() override;

    bool isUsable(const AVPacket& packet);
    void judgeLanding(const AVFrame& frame);
    void onDecoded(const AVFrame& frame);
    double stamp(const AVFrame& frame);
    void putOut(const AVFrame& frame, double time);

    const std::unique_ptr<CFFmpegDecoder> decoder_;
    CPictureMaker pictureMaker_;
    CDeinterlacer deinterlacer_;
    const double frameDuration_;
    const bool isCoverArt_;

    bool needsKeyFrame_ = false;
    bool hasOnlyDecodingTimes_ = false;
    std::optional<double> lastTime_;
    double expectedTime_ = 0;
};

} // namespace zel2::ffmpeg
