#pragma once

#include <deque>
#include <span>
#include <vector>

#include "plugin/ffmpeg/FFmpeg.h"

namespace zel2::samplerateconverter {

// Brings one stream of interleaved 16-bit frames to another rate, and carries what it cannot deliver yet. Output frame
// n lies at n / destination rate seconds of the input. At equal rates it is only a queue.
class CResampler {
public:
    // Throws CError for rates that are not positive, absurdly high or absurdly far apart.
    CResampler(int sourceRate, int destinationRate, int channels);

    // The frames that are still to come out, if the stream ends after `moreFrames` of input.
    int64_t countOwedFrames(int moreFrames = 0) const;

    // Takes all of `input`, and returns the number of frames written to `output`.
    int process(std::span<const int16_t> input, std::span<int16_t> output);

    // Fills `output`, which must be no longer than what is owed, with the end of the stream, and returns the
    // number of its frames. No input may follow.
    int finish(std::span<int16_t> output);

private:
    int pass(std::span<const int16_t> input, std::span<int16_t> output);
    int filter(std::span<const int16_t> input, std::span<int16_t> output);
    int countFrames(std::span<const int16_t> samples) const { return static_cast<int>(samples.size()) / channels_; }

    int sourceRate_;
    int destinationRate_;
    int channels_;
    int64_t framesIn_ = 0;
    int64_t framesOut_ = 0;
    // Null at equal rates. It keeps its own carry.
    ffmpeg::ResamplerPtr context_;
    std::vector<int16_t> lastFrame_;
    std::deque<int16_t> carry_;
};

} // namespace zel2::samplerateconverter
