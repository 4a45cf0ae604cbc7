#include "plugin/source/CVideoTrack.h"

#include <algorithm>
#include <cmath>

namespace zel2::ffmpeg {
namespace {

constexpr double kUsualFrameDuration = 1.0 / 25;
// Larger packets of a packed stream hold a picture.
constexpr int kLargestPlaceholder = 8;

double getFrameDuration(const AVStream& stream) {
    const AVRational rate = stream.r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : kUsualFrameDuration;
}

} // namespace

CVideoTrack::CVideoTrack(P<common::IPluginHost> host, const AVStream& stream, const TrackTiming& timing,
                         Size outputSize, const VideoLayout& layout)
    : CTrack(stream, timing),
      decoder_(openVideoDecoder(stream)),
      pictureMaker_(std::move(host), *stream.codecpar, outputSize),
      deinterlacer_([this](const AVFrame& frame, double time) { putOut(frame, time); }),
      frameDuration_(getFrameDuration(stream)),
      isCoverArt_(stream.disposition & AV_DISPOSITION_ATTACHED_PIC),
      layout_(layout),
      decodesAhead_(layout.decodesAhead) {}

void CVideoTrack::onRestart(bool atBeginning) {
    decoder_->reset();
    deinterlacer_.reset();
    needsKeyFrame_ = !atBeginning;
    lastTime_.reset();
    expectedTime_ = 0;
    lastTimestamp_ = AV_NOPTS_VALUE;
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
    rememberPacket(packet);
    decoder_->decode(&packet, [this](const AVFrame& frame) { onDecoded(frame); });
    if (isCoverArt_)
        finish();
}

void CVideoTrack::rememberPacket(const AVPacket& packet) {
    lastTimestamp_ = getPacketTimestamp(packet);
    if (layout_.isPacked && packet.size <= kLargestPlaceholder && placeholder_->size == 0)
        av_packet_ref(placeholder_.get(), &packet);
}

void CVideoTrack::drain() {
    // FFmpeg decodes the B-frame of a packed packet with the packet that follows, and the last would be lost.
    if (placeholder_->size > 0 && lastTimestamp_ != AV_NOPTS_VALUE) {
        placeholder_->dts = lastTimestamp_ + std::max<int64_t>(std::llround(frameDuration_ / av_q2d(timeBase_)), 1);
        placeholder_->pts = AV_NOPTS_VALUE;
        decoder_->decode(placeholder_.get(), [this](const AVFrame& frame) { onDecoded(frame); });
    }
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
    // A file may mark a packet as a key frame that holds none, such as the placeholder after a key frame in a packed
    // stream: what FFmpeg decodes from there is made of nothing.
    if (!frame.key_frame && frame.pict_type != AV_PICTURE_TYPE_I) {
        landing_ = Landing::TooLate;
        return;
    }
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
    // they are; so are the pictures that the encoder of a packed stream held back. Pairing pictures with packets in
    // turn would go wrong where a seek leaves B-frames undecoded.
    const std::optional<double> pushedOut = toTime(frame.pkt_dts);
    if (!pushedOut)
        return std::nullopt; // the end brought it out
    const int heldBack = decoder_->getReorderDelay() + getHeldBackFrames(frame.pkt_dts);
    return *pushedOut - (heldBack + countRecentDrops(frame.pkt_dts, heldBack)) * frameDuration_;
}

// A dropped picture moves those after it, not those that come out after it: these follow by up to `lag` frames.
int CVideoTrack::countRecentDrops(int64_t timestamp, int lag) const {
    const int64_t since = timestamp - std::llround(lag * frameDuration_ / av_q2d(timeBase_));
    const auto first = std::ranges::lower_bound(layout_.drops, since);
    return static_cast<int>(std::ranges::lower_bound(layout_.drops, timestamp) - first);
}

int CVideoTrack::getHeldBackFrames(int64_t timestamp) const {
    const auto after = std::ranges::upper_bound(layout_.holding, timestamp, {}, &VideoLayout::Holding::timestamp);
    return after == layout_.holding.begin() ? 0 : std::prev(after)->frames;
}

double CVideoTrack::stamp(const AVFrame& frame) {
    const std::optional<double> own = getOwnTime(frame);
    // Pictures from before the stream's start are all at 0, and say nothing about its clock.
    double time = own ? bridgeClockJump(*own, lastTime_ > 0 ? lastTime_ : std::nullopt, expectedTime_) : expectedTime_;
    time = std::max(time, lastTime_.value_or(0));
    // Where only the order of decoding is known, no two pictures are shown at once.
    if (hasOnlyDecodingTimes() && lastTime_ && time < expectedTime_ - kTimeTolerance)
        time = expectedTime_;
    lastTime_ = time;
    // The packet's duration is the time until the next packet in the order of decoding: for a picture held back, that
    // says nothing of when the next is shown.
    const bool isShownForItsPacket = frame.pkt_duration > 0 && !hasOnlyDecodingTimes();
    expectedTime_ = time + (isShownForItsPacket ? toSeconds(frame.pkt_duration, timeBase_) : frameDuration_);
    return time;
}

void CVideoTrack::putOut(const AVFrame& frame, double time) {
    if (time >= timing_.end)
        ended_ = true;
    if (!ended_)
        output_.push_back({time, pictureMaker_.make(frame, time)});
}

} // namespace zel2::ffmpeg
