/*
 * Turns the packets of one stream into 16-bit blocks on a continuous timeline that begins at
 * target_. The decoder gives its frames to onDecoded(), which finds their time, cuts what lies
 * before the target, fills gaps with silence and queues the rest. Two clocks run side by side:
 * decodedEnd_ follows the stream's own times and outputEnd_ what was put out. A restart sets both
 * anew.
 */
#include "plugin/source/CAudioTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/error/ByteCount.h"
#include "plugin/api/CZELError.h"

namespace zel2::ffmpeg {
namespace {

// Timestamps are rounded or guessed, so a smaller gap between two blocks is not believed.
constexpr double kSmallestGap = 0.03;
constexpr int kMaxSampleRate = 1536000;
constexpr int kMaxChannels = 64;
// Of a sample; keeps a time that is exact but for rounding on its sample.
constexpr double kSampleTolerance = 0.05;

bool isPlausible(const DecodedAudioFormat& format) {
    return format.sampleRate > 0 && format.sampleRate <= kMaxSampleRate && format.channels > 0 &&
           format.channels <= kMaxChannels;
}

int getByteCount(int frameCount, int channels) {
    return toByteCount(int64_t{frameCount} * channels * sizeof(int16_t));
}

[[noreturn]] void throwUnconvertible() {
    throw common::CZELError("CFFmpegVideo: could not convert the decoded samples");
}

} // namespace

CAudioTrack::CAudioTrack(P<common::IPluginHost> host, const AVStream& stream, const TrackTiming& timing,
                         std::unique_ptr<CDecoder> decoder)
    : CTrack(stream, timing),
      host_(std::move(host)),
      decoder_(std::move(decoder)),
      format_{stream.codecpar->sample_rate, stream.codecpar->ch_layout.nb_channels} {
    startAtTarget();
}

void CAudioTrack::onRestart(bool) {
    decoder_->reset();
    startAtTarget();
}

// The lead-in goes out at once, so that a host need not wait for the first audio packet to begin.
void CAudioTrack::startAtTarget() {
    lastTime_.reset();
    decodedEnd_ = timing_.begin;
    outputEnd_ = target_;
    reachedTarget_ = false;
    draining_ = false;
    // For a target of 0 and a stream that begins at 0.2 s, this is 9600 frames at 48 kHz. A target
    // after the beginning makes the length negative, and nothing is put out.
    if (isPlausible(format_))
        putOutSilence(timing_.begin - target_);
}

void CAudioTrack::decode(const AVPacket& packet) {
    decoder_->decode(&packet, [this](const AVFrame& frame) { onDecoded(frame); });
}

void CAudioTrack::drain() {
    // Set before the decoder is asked, so that the frames it still held are not cut off at the
    // declared end.
    draining_ = true;
    decoder_->decode(nullptr, [this](const AVFrame& frame) { onDecoded(frame); });
}

// FFmpeg counts a bare stream's time in whole ticks a frame. For AC-3 at 44.1 kHz that loses most of a second an hour.
std::optional<double> CAudioTrack::getOwnTime(const AVFrame& frame) const {
    const std::optional<double> time = toTime(frame.best_effort_timestamp);
    if (!time || timing_.hasOwnClock || frame.pkt_duration <= 0)
        return time;
    const double exact = static_cast<double>(frame.nb_samples) / frame.sample_rate;
    const double counted = toSeconds(frame.pkt_duration, timeBase_);
    // With ticks of 1/90000 s, 1536 samples at 44.1 kHz last 3134.69 ticks but are counted as
    // 3134, so a time of 3600 s becomes about 3600.8 s. A difference of a whole tick or more is no
    // rounding, and the time stays.
    return std::abs(exact - counted) < av_q2d(timeBase_) ? *time * exact / counted : *time;
}

// For a target of 10 s, a first frame at up to 9.75 s is in time. Near the stream's beginning
// nothing earlier exists, so a frame within 0.03 s of it passes too.
void CAudioTrack::judgeLanding(std::optional<double> time) {
    if (!time)
        landing_ = Landing::Lost;
    else if (*time <= std::max(target_ - kPreRoll / 2, timing_.begin + kSmallestGap))
        landing_ = Landing::InTime;
    else
        landing_ = Landing::TooLate;
}

void CAudioTrack::onDecoded(const AVFrame& frame) {
    const DecodedAudioFormat format = {frame.sample_rate, frame.ch_layout.nb_channels, decoder_->getAcmod()};
    if (ended_ || frame.nb_samples <= 0 || !isPlausible(format))
        return;
    // Must come before the steps below: silence, byte counts and the converter all use format_.
    format_ = format;

    const std::optional<double> own = getOwnTime(frame);
    if (landing_ == Landing::Unknown)
        judgeLanding(own);
    // A frame without a time of its own follows directly on the last one.
    double time = own ? bridgeClockJump(*own, lastTime_, decodedEnd_) : decodedEnd_;
    lastTime_ = time;
    decodedEnd_ = time + static_cast<double>(frame.nb_samples) / format.sampleRate;
    // A declared duration may leave out the decoder's delay, as WMA's does.
    if (time >= timing_.end && !draining_) {
        ended_ = true;
        return;
    }

    int skipped = 0;
    if (!reachedTarget_) {
        // A frame at 9.99 s for a target of 10 s loses 480 samples at 48 kHz. Without the
        // tolerance, a result of 480.01 from rounding would round up to 481. A frame that ends
        // before the target is dropped whole.
        const double early = std::ceil((outputEnd_ - time) * format.sampleRate - kSampleTolerance);
        if (early >= frame.nb_samples)
            return;
        skipped = static_cast<int>(std::max(early, 0.0));
        time += static_cast<double>(skipped) / format.sampleRate;
        // Some decoders swallow their first packets. Silence stands in for them only where there is video to match.
        if (timing_.followsVideo)
            closeGap(time, 0);
        else
            outputEnd_ = std::max(outputEnd_, time);
        reachedTarget_ = true;
    } else if (timing_.hasOwnClock) {
        // An overlap or a smaller gap changes nothing: the block goes out at outputEnd_, not at
        // its own time.
        closeGap(time, kSmallestGap);
    }

    P<IMemoryBlock> samples = toShorts(frame);
    // Cut after the conversion, when a sample takes two bytes a channel whatever the decoder's
    // format was.
    if (skipped > 0)
        samples->remove(0, getByteCount(skipped, format.channels));
    putOut({format, frame.nb_samples - skipped, std::move(samples)});
}

void CAudioTrack::closeGap(double time, double smallest) {
    const double gap = time - outputEnd_;
    if (gap >= kLongestSilence)
        outputEnd_ = time;
    else if (gap >= smallest)
        putOutSilence(gap);
}

void CAudioTrack::putOutSilence(double seconds) {
    // Silence never passes the track's end. The tolerance keeps a product such as 9599.999 from
    // losing a frame in the cast, and a negative length puts out nothing.
    const double frames = std::min(seconds, timing_.end - outputEnd_) * format_.sampleRate + kSampleTolerance;
    if (frames >= 1)
        putOut({format_, static_cast<int>(frames), nullptr});
}

void CAudioTrack::putOut(AudioBlock block) {
    // Worked out before the block is moved away.
    const double duration = static_cast<double>(block.frameCount) / block.format.sampleRate;
    output_.push_back({outputEnd_, std::move(block)});
    outputEnd_ += duration;
}

P<IMemoryBlock> CAudioTrack::toShorts(const AVFrame& frame) {
    const int size = getByteCount(frame.nb_samples, format_.channels);
    P<IMemoryBlock> block = host_->getMemoryManager()->getMemoryBlock(size);
    auto* output = static_cast<uint8_t*>(block->getData());
    if (frame.format == AV_SAMPLE_FMT_S16) {
        std::memcpy(output, frame.data[0], size);
        return block;
    }
    prepareConverter(frame);
    const auto** input = const_cast<const uint8_t**>(frame.extended_data);
    // Both sides have the same rate, so as many samples must come out as went in; fewer would
    // leave the end of the block unfilled.
    if (swr_convert(converter_.get(), &output, frame.nb_samples, input, frame.nb_samples) != frame.nb_samples)
        throwUnconvertible();
    return block;
}

void CAudioTrack::prepareConverter(const AVFrame& frame) {
    const std::pair input = {frame.format, format_.channels};
    // The rate need not match, because the converter changes only the sample format and never
    // resamples.
    if (converter_ && input == converterInput_)
        return;
    converter_.reset();
    AVChannelLayout layout = {};
    layout.nb_channels = format_.channels;
    SwrContext* made = nullptr;
    swr_alloc_set_opts2(&made, &layout, AV_SAMPLE_FMT_S16, format_.sampleRate, &layout,
                        static_cast<AVSampleFormat>(frame.format), format_.sampleRate, 0, nullptr);
    // Owned before the check, so that a failed setup is freed. It is stored only once it works,
    // and until then the next frame tries again.
    ResamplerPtr converter(made);
    if (!converter || swr_init(made) < 0)
        throwUnconvertible();
    converter_ = std::move(converter);
    converterInput_ = input;
}

} // namespace zel2::ffmpeg
