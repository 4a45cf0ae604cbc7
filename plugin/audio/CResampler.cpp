/*
 * Changes the sample rate of interleaved 16-bit PCM through FFmpeg, or passes samples on when both
 * rates are equal. Each piece of input updates running totals, from which the output still due is
 * computed, and a final call pushes out what the filter holds back. Filter state, last frame and
 * totals carry over between calls, so pieces must come in stream order.
 */
#include "plugin/audio/CResampler.h"

#include <algorithm>

extern "C" {
#include <libavutil/opt.h>
}

#include "plugin/audio/ConverterError.h"

namespace zel2::samplerateconverter {
namespace {

// A damaged header can name any rate. The filter grows with the ratio downwards, and the output with that upwards.
constexpr int kMaxRate = 10'000'000;
constexpr int kMaxRatio = 1024;

constexpr int kFilterLength = 16;
constexpr int kPhaseShift = 10;
constexpr double kCutoff = 1.0;
constexpr int kPaddingFrames = 256;

bool areRatesSane(int sourceRate, int destinationRate) {
    const auto [low, high] = std::minmax(sourceRate, destinationRate);
    // The product needs 64 bits, since 10,000,000 * 1024 does not fit in 32. A low rate of 8 Hz
    // allows a high one up to 8192 Hz.
    return low > 0 && high <= kMaxRate && high <= int64_t{low} * kMaxRatio;
}

// Null when FFmpeg refuses.
ffmpeg::ResamplerPtr openContext(int sourceRate, int destinationRate, int channels) {
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    SwrContext* created = nullptr;
    if (swr_alloc_set_opts2(&created, &layout, AV_SAMPLE_FMT_S16, destinationRate, &layout, AV_SAMPLE_FMT_S16,
                            sourceRate, 0, nullptr) < 0)
        return nullptr;
    ffmpeg::ResamplerPtr context(created);
    av_opt_set_int(created, "filter_size", kFilterLength, 0);
    av_opt_set_int(created, "phase_shift", kPhaseShift, 0);
    av_opt_set_int(created, "linear_interp", 0, 0);
    av_opt_set_double(created, "cutoff", kCutoff, 0);
    // swr_init builds the filter from the options, so they have to be set before it.
    return swr_init(created) >= 0 ? std::move(context) : nullptr;
}

[[noreturn]] void failToResample(int sourceRate, int destinationRate) {
    raiseConverterError("CSampleRateConverter: could not resample %d Hz -> %d Hz", {sourceRate, destinationRate});
}

} // namespace

CResampler::CResampler(int sourceRate, int destinationRate, int channels)
    : sourceRate_(sourceRate), destinationRate_(destinationRate), channels_(channels), lastFrame_(channels) {
    if (!areRatesSane(sourceRate, destinationRate))
        failToResample(sourceRate, destinationRate);
    // Without a context, process takes the pass route and finish only drains what is carried.
    if (sourceRate == destinationRate)
        return;
    context_ = openContext(sourceRate, destinationRate, channels);
    if (!context_)
        failToResample(sourceRate, destinationRate);
}

int64_t CResampler::countOwedFrames(int moreFrames) const {
    // Working from totals keeps rounding from adding up over many calls. At 44100 to 48000 Hz, 441
    // frames in and 470 out leave 480 - 470 = 10 owed.
    return av_rescale(framesIn_ + moreFrames, destinationRate_, sourceRate_) - framesOut_;
}

int CResampler::process(std::span<const int16_t> input, std::span<int16_t> output) {
    const int written = context_ ? filter(input, output) : pass(input, output);
    // Empty input keeps the earlier frame, which finish repeats as padding.
    if (!input.empty())
        std::ranges::copy(input.last(channels_), lastFrame_.begin());
    framesIn_ += countFrames(input);
    framesOut_ += written;
    return written;
}

int CResampler::finish(std::span<int16_t> output) {
    if (!context_)
        return process({}, output);
    // FFmpeg's own flush loses a stream that is shorter than the filter. Holding the last frame pushes any stream
    // through, and without the ringing that a step to silence would cause.
    std::vector<int16_t> padding;
    for (int i = 0; i < kPaddingFrames; ++i)
        padding.insert(padding.end(), lastFrame_.begin(), lastFrame_.end());
    // Fills the whole output, which must hold whole frames for the rest to become empty. A round
    // may yield no frames when the rate drops steeply, and the next then feeds more padding. The
    // padding is not added to framesIn_, so it creates no further debt.
    for (std::span<int16_t> rest = output; !rest.empty();)
        rest = rest.subspan(filter(padding, rest) * channels_);
    framesOut_ += countFrames(output);
    return countFrames(output);
}

int CResampler::pass(std::span<const int16_t> input, std::span<int16_t> output) {
    // Carried samples leave before fresh ones to keep the order. With 4 carried, 6 new and room
    // for 8, the 4 old and 4 new go out and 2 wait in carry_.
    const size_t carried = std::min(carry_.size(), output.size());
    const size_t fresh = std::min(input.size(), output.size() - carried);
    std::copy_n(carry_.begin(), carried, output.data());
    std::copy_n(input.data(), fresh, output.data() + carried);
    carry_.insert(carry_.end(), input.begin() + fresh, input.end());
    carry_.erase(carry_.begin(), carry_.begin() + carried);
    return countFrames(output.first(carried + fresh));
}

int CResampler::filter(std::span<const int16_t> input, std::span<int16_t> output) {
    // FFmpeg gives null buffers meanings of their own, so an empty one still gets an address.
    int16_t nothing = 0;
    const auto* source = reinterpret_cast<const uint8_t*>(input.empty() ? &nothing : input.data());
    auto* destination = reinterpret_cast<uint8_t*>(output.empty() ? &nothing : output.data());
    // Counts are frames per channel, not samples. Input whose output does not fit stays buffered
    // in the context for a later call.
    const int written = swr_convert(context_.get(), &destination, countFrames(output), &source, countFrames(input));
    if (written < 0)
        failToResample(sourceRate_, destinationRate_);
    return written;
}

} // namespace zel2::samplerateconverter
