#pragma once

#include <span>
#include <vector>

#include "plugin/api/IFormat.h"
#include "plugin/encoder/CEncoder.h"

namespace zel2::ffmpeg {

// Cuts the host's PCM into the codec's frames, and converts it to the codec's sample format.
class CAudioEncoder final : public CEncoder {
public:
    CAudioEncoder(const Target& target, const common::FormatOptions& options, P<IMemoryManager> memoryManager);

    // May end in the middle of a sample.
    void write(std::span<const uint8_t> pcm);

private:
    void drain() override;
    void appendSilence(int sampleCount);
    int countWaitingSamples() const;
    void encodeWaiting(int sampleCount);
    void fillFrame(std::span<const uint8_t> pcm);

    const P<IMemoryManager> memoryManager_;
    const int width_;   // of the host's samples, in bytes
    int stride_ = 0;    // the bytes of one sample of each channel
    int frameSize_ = 0; // samples per channel

    std::vector<uint8_t> waiting_;
    size_t taken_ = 0; // the bytes at the front of waiting_ that are done with
    const FramePtr frame_ = makeFrame();
    int64_t samplesEncoded_ = 0;
};

} // namespace zel2::ffmpeg
