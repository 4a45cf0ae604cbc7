#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/object/CObject.h"
#include "plugin/api/IAudioChunk.h"
#include "plugin/audio/CResampler.h"
#include "plugin/audio/ChannelConverters.h"

namespace zel2::samplerateconverter {

// Turns one stream of interleaved PCM into chunks of another rate, channel count and sample width, by way of 16 bits.
// With drain(), N source frames give N x destination rate / source rate frames, not delayed against their times.
//
// A call that fails for its arguments, the formats or the memory manager changes nothing and may be repeated. It takes
// no lock.
class CSampleRateConverter : public CObject {
public:
    // What exceeds this is carried into later chunks.
    static constexpr int kMaxFramesPerChunk = 96000;

    // Formats that cannot be converted make convert() throw CError. The chunks' blocks come from `memoryManager`, or
    // from a new one if that is null.
    CSampleRateConverter(int sourceRate, int sourceChannels, int sourceBytesPerSample, int destinationRate,
                         int destinationChannels, int destinationBytesPerSample, P<IMemoryManager> memoryManager);

    // Converts the whole frames in `size` bytes; null data or a size of 0 stands for one second of silence. `acmod` is
    // AC-3's audio coding mode, or kAnyAcmod. The chunk is never null, but is empty while the filter waits for input.
    P<audio::IAudioChunk> convert(const void* data, int size, int acmod);

    // Ends the stream and delivers what is still carried, a chunk at a time; null when nothing is left. Until then,
    // convert() throws CInvalidObjectStateError; afterwards it starts a new stream, whose times follow on.
    P<audio::IAudioChunk> drain();

    // The time of the next chunk, in seconds; later ones are timed by the frames delivered since. Carried frames stay.
    void setStartTime(double seconds);
    bool hasStartTime() const { return startTime_.has_value(); }

private:
    struct Format {
        int rate;
        int channels;
        int bytesPerSample;
    };
    using Samples = std::span<const int16_t>;

    const CChannelConverter& checkFormats(int acmod) const;
    // These three return their input or one of the buffers below.
    Samples makeSilence();
    Samples convertToShort(const void* data, int size);
    Samples convertChannels(const CChannelConverter& converter, Samples samples);
    template <class Produce>
    P<audio::IAudioChunk> makeChunk(int64_t owedFrames, Produce produce);

    Format source_;
    Format destination_;
    P<IMemoryManager> memoryManager_;
    std::optional<double> startTime_;
    int64_t framesSinceStart_ = 0;
    // Exists from a stream's first block until it has been drained.
    std::optional<CResampler> resampler_;
    bool draining_ = false;
    // Between calls these hold nothing but their capacity.
    std::vector<int16_t> shortened_;
    std::vector<int16_t> mixed_;
    std::vector<int16_t> resampled_;
};

} // namespace zel2::samplerateconverter
