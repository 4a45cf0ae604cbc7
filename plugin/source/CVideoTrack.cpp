#include "plugin/source/CVideoTrack.h"

#include <algorithm>

namespace zel2::ffmpeg {
namespace {

constexpr double kUsualFrameDuration = 1.0 / 25;

double getFrameDuration(const AVStream& stream) {
    const AVRational rate = stream.r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : kUsualFrameDuration;
}

} // namespace

CVideoTrack::CVideoTrack(P<common::IPluginHost> host, const AVStream& stream, const TrackTiming& timing,
                         Size outputSize, bool decodesAhead)
    : CTrack(stream, timing),
      decoder_(openVideoDecoder(stream)),
      pictureMaker_(std::move(host), *stream.codecpar, outputSize),
      deinterlacer_([this](const AVFrame& frame, double time) { putOut(frame, time); }),
      frameDuration_(getFrameDuration(stream)),
      isCoverArt_(stream.disposition & AV_DISPOSITION_ATTACHED_PIC),
      decodesAhead_(decodesAhead) {}

void CVideoTrack::onRestart(bool atBeginning) {
    decoder_->reset();
    deinterlacer_.reset();
    needsKeyFrame_ = !atBeginning;
    lastTime_.reset();
    expectedTime_ = 0;
    if (isCoverArt_ && target_ > 0) {
        ended_ = true;
        landing_ = Landing::InTime;
    }
}

void CVideoTrack::decode(const AVPacket& packet) {
    if (!isUsable(packet))
        return;
    lacksPresentationTimes_ |= packet.pts == AV_NOPTS_VALUE;
    decodesAhead_ |= packet.pts != AV_NOPTS_VALUE && packet.dts != AV_NOPTS_VALUE && packet.pts > packet.dts;
    decoder_->decode(&packet, [this](const AVFrame& frame) { onDecoded(frame); });
    if (isCoverArt_)
        finish();
}

void CVideoTrack::drain() {
    decoder_->decode(nullptr, [this](const AVFrame& frame) { onDecoded(frame); });
    deinterlacer_.flush();
}

// After a seek, decoding begins with the first key frame. Its packet often shows already that it comes too late.
bool CVideoTrack::isUsable(const AVPacket& packet) {
    if (!needsKeyFrame_)
        return true;
    const bool isKey = packet.flags & AV_PKT_FLAG_KEY;
    const std::optional<double> time = toTime(isKey ? std::max(packet.pts, packet.dts) : packet.dts);
    if (time && *time > target_ + kTimeTolerance)
        landing_ = Landing::TooLate;
    else if (isKey)
        needsKeyFrame_ = false;
    return !needsKeyFrame_;
}

void CVideoTrack::judgeLanding(const AVFrame& frame) {
    // The B-frames before the key frame refer to pictures that were never decoded.
    if (frame.pict_type == AV_PICTURE_TYPE_B)
        return;
    // Deinterlacing the picture at the target takes the one before it.
    const double latest = frame.interlaced_frame ? target_ - kTimeTolerance : target_ + kTimeTolerance;
    if (const std::optional<double> time = getOwnTime(frame))
        landing_ = *time <= latest ? Landing::InTime : Landing::TooLate;
    else
        landing_ = Landing::Lost;
}

void CVideoTrack::onDecoded(const AVFrame& frame) {
    if (landing_ == Landing::Unknown)
        judgeLanding(frame);
    if (landing_ != Landing::InTime || ended_)
        return;
    const double time = stamp(frame);
    if (time < target_ - kTimeTolerance)
        deinterlacer_.remember(frame);
    else
        deinterlacer_.push(frame, time);
}

// On the stream's clock; none where the frame has no time of its own.
std::optional<double> CVideoTrack::getOwnTime(const AVFrame& frame) const {
    if (isCoverArt_)
        return 0.0;
    if (!hasOnlyDecodingTimes())
        return toTime(frame.best_effort_timestamp);
    // A file such as AVI times each packet by its place in decoding order, counting from the first picture shown. A
    // decoder that reorders holds pictures back and brings each out with the packet that follows it by the reorder
    // delay: that packet's time, FFmpeg's best guess, is late by as many frames, and so are the times that FFmpeg
    // gives B-frames. Taking the decoder's own delay off leaves files without B-frames, and gaps between packets, as
    // they are. Pairing pictures with packets in turn would go wrong where a seek leaves B-frames undecoded.
    const std::optional<double> pushedOut = toTime(frame.pkt_dts);
    if (!pushedOut)
        return std::nullopt; // the end brought it out
    return *pushedOut - decoder_->getReorderDelay() * frameDuration_;
}

double CVideoTrack::stamp(const AVFrame& frame) {
    const std::optional<double> own = getOwnTime(frame);
    // Pictures from before the stream's start are all at 0, and say nothing about its clock.
    double time = own ? bridgeClockJump(*own, lastTime_ > 0 ? lastTime_ : std::nullopt, expectedTime_) : expectedTime_;
    time = std::max(time, lastTime_.value_or(0));
    lastTime_ = time;
    expectedTime_ = time + (frame.pkt_duration > 0 ? toSeconds(frame.pkt_duration, timeBase_) : frameDuration_);
    return time;
}

void CVideoTrack::putOut(const AVFrame& frame, double time) {
    if (time >= timing_.end)
        ended_ = true;
    if (!ended_)
        output_.push_back({time, pictureMaker_.make(frame, time)});
}

} // namespace zel2::ffmpeg
