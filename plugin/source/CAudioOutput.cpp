/*
 * Takes decoded blocks one at a time and makes chunks in the host's format of them. The current
 * block stays in pending_ and goes piece by piece through one converter for as long as format and
 * time run on; at a break the converter is drained before another takes its place. The position
 * follows from the delivered chunks, not from the blocks taken.
 */
#include "plugin/source/CAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "core/error/ByteCount.h"
#include "plugin/audio/CAudioChunk.h"

namespace zel2::ffmpeg {
namespace {

using samplerateconverter::CSampleRateConverter;

constexpr int kDecodedBytesPerSample = sizeof(int16_t);
constexpr uint8_t kUnsignedSilence = 128;

} // namespace

P<audio::IAudioChunk> CAudioOutput::next(const TakeBlock& takeBlock, double startTime) {
    for (;;) {
        if (!pending_) {
            holdsSamples_ = true; // before the queue can look empty
            pending_ = takeBlock();
            pendingDone_ = 0;
        }
        // The end, another format, or a jump in time: the converter's last samples belong before it.
        if (converter_ && !continuesConversion(startTime)) {
            // One chunk is returned for each call until drain() gives null. The block that caused
            // the break stays pending meanwhile and opens the next conversion.
            if (P<audio::IAudioChunk> rest = converter_->drain())
                return deliver(std::move(rest));
            converter_ = nullptr;
        }
        if (!pending_) {
            holdsSamples_ = false;
            return nullptr;
        }
        if (!converter_)
            beginConversion(startTime);
        // The converter may keep back all of a small piece, so an empty chunk means going on, not
        // the end.
        if (P<audio::IAudioChunk> chunk = convertPiece(); chunk->getSize() > 0)
            return deliver(std::move(chunk));
    }
}

double CAudioOutput::getPendingTime() const {
    // Needs a pending block. One that begins at 2 s and has 24000 frames done at 48 kHz gives 2.5
    // s.
    return pending_->time +
           static_cast<double>(pendingDone_) / std::get<AudioBlock>(pending_->content).format.sampleRate;
}

bool CAudioOutput::continuesConversion(double startTime) const {
    if (!pending_)
        return false;
    const DecodedAudioFormat& format = std::get<AudioBlock>(pending_->content).format;
    // The start time must be the same because the converter's times count from it. A new acmod
    // breaks nothing, as it is passed with each piece.
    return format.sampleRate == convertedFormat_.sampleRate && format.channels == convertedFormat_.channels &&
           startTime == startTime_ && std::abs(getPendingTime() - convertedEnd_) <= kTimeTolerance;
}

void CAudioOutput::beginConversion(double startTime) {
    const DecodedAudioFormat& format = std::get<AudioBlock>(pending_->content).format;
    converter_ = createObject<CSampleRateConverter>(format.sampleRate, format.channels, kDecodedBytesPerSample,
                                                    format_.sampleRate, format_.channels, format_.bytesPerSample,
                                                    host_->getMemoryManager());
    converter_->setStartTime(getPendingTime() - startTime);
    convertedFormat_ = format;
    convertedEnd_ = getPendingTime();
    startTime_ = startTime;
}

// Takes no more than gives one chunk, or the rest would pile up inside the converter.
P<audio::IAudioChunk> CAudioOutput::convertPiece() {
    const AudioBlock& block = std::get<AudioBlock>(pending_->content);
    // From 44.1 to 48 kHz a piece is 44100 / 48000 of a full chunk; when the rate falls, it is as
    // many source frames as a full chunk has. The block must have frames left, or the bounds of
    // the clamp would cross.
    const int64_t limit = int64_t{CSampleRateConverter::kMaxFramesPerChunk} * block.format.sampleRate /
                          std::max(format_.sampleRate, block.format.sampleRate);
    const int frames = static_cast<int>(std::clamp<int64_t>(limit, 1, block.frameCount - pendingDone_));
    const int frameSize = block.format.channels * kDecodedBytesPerSample;

    // A block without samples is silence. Its zeros are made for this piece alone, so they are
    // read from offset 0.
    P<IMemoryBlock> samples = block.samples;
    if (!samples) {
        samples = host_->getMemoryManager()->getMemoryBlock(frames * frameSize);
        samples->fill(0);
    }
    const auto* data = static_cast<const uint8_t*>(samples->getConstData());
    const int offset = block.samples ? pendingDone_ * frameSize : 0;
    P<audio::IAudioChunk> chunk = converter_->convert(data + offset, frames * frameSize, block.format.acmod);

    // Counted only after convert() has returned, so that a piece whose conversion throws is still
    // pending. The end must be noted before the reset, since getPendingTime() reads the block.
    pendingDone_ += frames;
    convertedEnd_ = getPendingTime();
    if (pendingDone_ == block.frameCount)
        pending_.reset();
    return chunk;
}

P<audio::IAudioChunk> CAudioOutput::deliver(P<audio::IAudioChunk> chunk) {
    const int frames = chunk->getSize() / format_.channels / format_.bytesPerSample;
    position_ = startTime_ + chunk->getTimestamp() + static_cast<double>(frames) / format_.sampleRate;
    // With different rates the converter may still hold samples after the last block is used up.
    holdsSamples_ = pending_ || convertedFormat_.sampleRate != format_.sampleRate;
    return chunk;
}

P<audio::IAudioChunk> CAudioOutput::nextSecondOfSilence() {
    const int samples = toByteCount(int64_t{format_.sampleRate} * format_.channels);
    const P<IMemoryBlock> block =
        host_->getMemoryManager()->getMemoryBlock(toByteCount(int64_t{samples} * format_.bytesPerSample));
    block->fill(format_.bytesPerSample == 1 ? kUnsignedSilence : 0);
    P<audio::IAudioChunk> chunk = createObject<audio::CAudioChunk>(silentSecond_, block);
    ++silentSecond_;
    return chunk;
}

void CAudioOutput::restart(double position, double second) {
    pending_.reset();
    // Dropped without draining, so that no sound from before the restart comes out after it.
    converter_ = nullptr;
    holdsSamples_ = false;
    position_ = position;
    silentSecond_ = second;
}

} // namespace zel2::ffmpeg
