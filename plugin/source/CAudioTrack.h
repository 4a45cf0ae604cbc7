#pragma once

#include "plugin/api/IPluginHost.h"
#include "plugin/source/CTrack.h"
#include "plugin/source/Decoders.h"

namespace zel2::ffmpeg {

// Puts out 16-bit blocks that begin with the sample at the target and follow each other without a gap: where the
// stream has not begun or has a hole, there is silence. Only a very long hole makes the times jump.
class CAudioTrack : public CTrack {
public:
    // Decoders need some packets before their output is right. A seek should aim this many seconds early.
    static constexpr double kPreRoll = 0.5;

    CAudioTrack(P<common::IPluginHost> host, const AVStream& stream, const TrackTiming& timing,
                std::unique_ptr<CDecoder> decoder);

    void decode(const AVPacket& packet) override;

private:
    void onRestart(bool atBeginning) override;
    void drain() override;

    void startAtTarget();
    std::optional<double> getOwnTime(const AVFrame& frame) const;
    void judgeLanding(std::optional<double> time);
    void onDecoded(const AVFrame& frame);
    void closeGap(double time, double smallest);
    void putOutSilence(double seconds);
    void putOut(AudioBlock block);
    P<IMemoryBlock> toShorts(const AVFrame& frame);
    void prepareConverter(const AVFrame& frame);

    const P<common::IPluginHost> host_;
    const std::unique_ptr<CDecoder> decoder_;
    DecodedAudioFormat format_;

    ResamplerPtr converter_;
    std::pair<int, int> converterInput_; // sample format and channels

    std::optional<double> lastTime_;
    double decodedEnd_ = 0; // by the stream's own clock
    double outputEnd_ = 0;
    bool reachedTarget_ = false;
    bool draining_ = false;
};

} // namespace zel2::ffmpeg
