/*
 * Each block of PCM is narrowed or widened to 16 bits, mixed to the destination's channels,
 * resampled, and then written at the destination's sample width. The first convert() of a stream
 * creates the resampler, and drain() drops it once it owes nothing. The steps hand on spans that
 * point into the caller's data or a member buffer, so a span holds only until that buffer is next
 * resized or refilled. Nothing is timed by the input: timestamps come from the count of frames
 * delivered.
 */
#include "plugin/audio/CSampleRateConverter.h"

#include <algorithm>

#include "core/error/ByteCount.h"
#include "plugin/audio/CAudioChunk.h"
#include "plugin/audio/ConverterError.h"
#include "plugin/audio/SampleWidths.h"

namespace zel2::samplerateconverter {
namespace {

constexpr int kShortWidth = sizeof(int16_t);

// The buffer never shrinks, so that blocks of varying size do not have it cleared again and again.
std::span<int16_t> makeRoom(std::vector<int16_t>& buffer, int frames, int channels) {
    const size_t count = toByteCount(int64_t{frames} * channels * kShortWidth) / kShortWidth;
    if (buffer.size() < count)
        buffer.resize(count);
    // The buffer may be longer than this from an earlier block, and still holds old samples, so
    // the span is cut to `count` and the user must overwrite all of it.
    return {buffer.data(), count};
}

// Addresses the destination by bytes, so 3-byte samples need no alignment. At that width a sample
// of 1000 is stored as 1000 << 8 = 256000.
void writeSamples(std::span<const int16_t> samples, int bytesPerSample, void* destination) {
    withSampleWidth(bytesPerSample, [=](auto width) {
        for (size_t i = 0; i < samples.size(); ++i)
            writeSample<width>(static_cast<uint8_t*>(destination) + i * width, samples[i]);
    });
}

} // namespace

CSampleRateConverter::CSampleRateConverter(int sourceRate, int sourceChannels, int sourceBytesPerSample,
                                           int destinationRate, int destinationChannels, int destinationBytesPerSample,
                                           P<IMemoryManager> memoryManager)
    : source_{sourceRate, sourceChannels, sourceBytesPerSample},
      destination_{destinationRate, destinationChannels, destinationBytesPerSample},
      memoryManager_(memoryManager ? std::move(memoryManager) : newDefaultMemoryManager()) {}

P<audio::IAudioChunk> CSampleRateConverter::convert(const void* data, int size, int acmod) {
    requireNotNegative(size, "size", "CSampleRateConverter::convert");
    if (draining_)
        throw CInvalidObjectStateError("The end of the stream has not been delivered yet.", this);
    // Checked before the resampler is made, so that a refused format does not begin a stream.
    const CChannelConverter& channelConverter = checkFormats(acmod);
    if (!resampler_)
        resampler_.emplace(source_.rate, destination_.rate, destination_.channels);

    // A positive size smaller than one frame is not silence: it gives an empty input.
    const Samples input =
        data && size > 0 ? convertChannels(channelConverter, convertToShort(data, size)) : makeSilence();
    const int frames = static_cast<int>(input.size()) / destination_.channels;
    // The count includes the new input. On a fresh stream from 44100 to 48000, 441 frames make 480
    // owed; the filter may deliver fewer for now.
    return makeChunk(resampler_->countOwedFrames(frames),
                     [&](std::span<int16_t> output) { return resampler_->process(input, output); });
}

P<audio::IAudioChunk> CSampleRateConverter::drain() {
    if (!resampler_ || resampler_->countOwedFrames() == 0) {
        resampler_.reset();
        draining_ = false;
        return nullptr;
    }
    // With 200000 frames owed, successive calls deliver 96000, 96000 and 8000, and the next
    // returns null and resets the stream.
    return makeChunk(resampler_->countOwedFrames(), [&](std::span<int16_t> output) {
        // Set only when makeChunk gets this far. If allocating the block throws, the stream is not
        // yet ended and convert() still accepts input.
        draining_ = true;
        return resampler_->finish(output);
    });
}

void CSampleRateConverter::setStartTime(double seconds) {
    startTime_ = seconds;
    // After a start time of 2.0 at 48000 Hz, 24000 delivered frames put the next chunk at 2.5.
    framesSinceStart_ = 0;
}

// Passing these checks also means that the source's channel count and width are not zero, which
// convertToShort relies on when it divides by them. The rates are left to the resampler's
// constructor.
const CChannelConverter& CSampleRateConverter::checkFormats(int acmod) const {
    if (!isSampleWidth(source_.bytesPerSample))
        raiseConverterError("CSampleRateConverter: could not convert samples to short SrcBytesPerSample %d",
                            {source_.bytesPerSample});
    const CChannelConverter* converter = findChannelConverter(source_.channels, destination_.channels, acmod);
    if (!converter)
        raiseConverterError("CSampleRateConverter: no suitable ChannelConversion found for %d -> %d",
                            {source_.channels, destination_.channels});
    if (!isSampleWidth(destination_.bytesPerSample))
        raiseConverterError("CSampleRateConverter: could not produce samples of %d bytes",
                            {destination_.bytesPerSample});
    return *converter;
}

CSampleRateConverter::Samples CSampleRateConverter::makeSilence() {
    // One second is counted at the source rate, because the resampler still follows, but in
    // destination channels, because mixing is skipped.
    const std::span<int16_t> silence = makeRoom(mixed_, source_.rate, destination_.channels);
    std::ranges::fill(silence, 0);
    return silence;
}

CSampleRateConverter::Samples CSampleRateConverter::convertToShort(const void* data, int size) {
    // Both divisions round down, so a partial frame at the end is dropped: 10 bytes of 16-bit
    // stereo are 2 frames.
    const int frames = size / source_.channels / source_.bytesPerSample;
    // Aligned 16-bit data is used in place. At an odd address it takes the copying path below,
    // since it may not be read through an int16_t pointer.
    if (source_.bytesPerSample == kShortWidth && reinterpret_cast<uintptr_t>(data) % alignof(int16_t) == 0)
        return {static_cast<const int16_t*>(data), static_cast<size_t>(frames * source_.channels)};

    const std::span<int16_t> samples = makeRoom(shortened_, frames, source_.channels);
    // Samples are read at 32-bit scale and keep their upper half: the 8-bit value 255 becomes
    // 0x7F000000, then 0x7F00.
    withSampleWidth(source_.bytesPerSample, [=](auto width) {
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(readSample<width>(static_cast<const uint8_t*>(data) + i * width) >> 16);
    });
    return samples;
}

CSampleRateConverter::Samples CSampleRateConverter::convertChannels(const CChannelConverter& converter,
                                                                    Samples samples) {
    if (!converter.convert)
        return samples;
    const int frames = static_cast<int>(samples.size()) / source_.channels;
    // This has to be another buffer than shortened_, where the source may lie, because a
    // converter's buffers must not overlap.
    const std::span<int16_t> mixed = makeRoom(mixed_, frames, destination_.channels);
    converter.convert(samples.data(), frames, mixed.data());
    return mixed;
}

// `produce` writes 16-bit frames and returns their number. It cannot be undone, so everything is allocated before it.
template <class Produce>
P<audio::IAudioChunk> CSampleRateConverter::makeChunk(int64_t owedFrames, Produce produce) {
    const auto [rate, channels, bytesPerSample] = destination_;
    const int room = static_cast<int>(std::min<int64_t>(owedFrames, kMaxFramesPerChunk));
    const P<IMemoryBlock> block = memoryManager_->getMemoryBlock(room * channels * bytesPerSample);
    // Taken before the count advances, so it is the time of the chunk's first frame.
    const double timestamp = startTime_.value_or(0) + static_cast<double>(framesSinceStart_) / rate;
    const auto chunk = createObject<audio::CAudioChunk>(timestamp, block);

    int frames = 0;
    if (bytesPerSample == kShortWidth) {
        // At 16 bits the frames go straight into the block, without the detour through resampled_.
        frames = produce(std::span(static_cast<int16_t*>(block->getData()), room * channels));
    } else {
        const std::span<int16_t> samples = makeRoom(resampled_, room, channels);
        frames = produce(samples);
        writeSamples(samples.first(frames * channels), bytesPerSample, block->getData());
    }
    // The block was made for the most that could come; its size is now cut to what did come,
    // possibly 0.
    block->setSize(frames * channels * bytesPerSample);
    framesSinceStart_ += frames;
    return chunk;
}

} // namespace zel2::samplerateconverter
