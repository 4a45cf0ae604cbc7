#include "plugin/encoder/CAudioEncoder.h"

#include <algorithm>
#include <utility>

#include "plugin/audio/FloatSamples.h"
#include "plugin/audio/SampleWidths.h"
#include "plugin/encoder/EncoderSettings.h"

namespace zel2::ffmpeg {
namespace {

using namespace samplerateconverter;

constexpr uint8_t kUnsignedSilence = 128;

template <class Sample>
void convertToIntegers(std::span<const uint8_t> pcm, int bytesPerSample, uint8_t* destination) {
    if (bytesPerSample == sizeof(Sample)) {
        std::ranges::copy(pcm, destination);
        return;
    }
    auto* const samples = reinterpret_cast<Sample*>(destination);
    withSampleWidth(bytesPerSample, [=](auto width) {
        for (size_t i = 0; i < pcm.size() / width; ++i)
            samples[i] = static_cast<Sample>(readSample<width>(&pcm[i * width]) >> (32 - 8 * sizeof(Sample)));
    });
}

void splitChannels(const float* interleaved, AVFrame& frame) {
    const int channels = frame.ch_layout.nb_channels;
    for (int channel = 0; channel < channels; ++channel) {
        auto* const plane = reinterpret_cast<float*>(frame.data[channel]);
        for (int i = 0; i < frame.nb_samples; ++i)
            plane[i] = interleaved[i * channels + channel];
    }
}

} // namespace

CAudioEncoder::CAudioEncoder(const Target& target, const common::FormatOptions& options,
                             P<IMemoryManager> memoryManager)
    : CEncoder(target), memoryManager_(std::move(memoryManager)), width_(options.nBytesPerSample) {
    applyAudioOptions(context(), options);
    start();

    stride_ = width_ * options.nChannels;
    frameSize_ = getSamplesPerFrame(context(), options);
    frame_->format = context().sample_fmt;
    frame_->sample_rate = context().sample_rate;
    av_channel_layout_copy(&frame_->ch_layout, &context().ch_layout);

    // WMA's decoder drops two frames at the beginning, of which the encoder's own delay makes up only one.
    if (context().codec_id == AV_CODEC_ID_WMAV2)
        appendSilence(frameSize_);
}

void CAudioEncoder::write(std::span<const uint8_t> pcm) {
    waiting_.erase(waiting_.begin(), waiting_.begin() + std::exchange(taken_, 0));
    waiting_.insert(waiting_.end(), pcm.begin(), pcm.end());
    // A frame goes out only once more than it holds is waiting, so the last one always leaves with close.
    while (waiting_.size() - taken_ > static_cast<size_t>(frameSize_) * stride_)
        encodeWaiting(frameSize_);
}

void CAudioEncoder::drain() {
    waiting_.resize(taken_ + countWaitingSamples() * stride_);
    // MP2, AC-3 and WMA delay the sound, but cannot be told to give up its end: silence has to push that out.
    if (!(context().codec->capabilities & AV_CODEC_CAP_DELAY))
        appendSilence(context().initial_padding);

    // FFmpeg pads a short last frame where the codec needs it.
    while (countWaitingSamples() > 0)
        encodeWaiting(std::min(countWaitingSamples(), frameSize_));
    CEncoder::drain();
}

void CAudioEncoder::appendSilence(int sampleCount) {
    waiting_.insert(waiting_.end(), sampleCount * stride_, width_ == 1 ? kUnsignedSilence : 0);
}

int CAudioEncoder::countWaitingSamples() const {
    return static_cast<int>((waiting_.size() - taken_) / stride_);
}

void CAudioEncoder::encodeWaiting(int sampleCount) {
    // The buffer is made for a whole frame, whatever this one holds.
    frame_->nb_samples = frameSize_;
    makeWritable(*frame_);
    frame_->nb_samples = sampleCount;

    const auto pcm = std::span(waiting_).subspan(taken_, sampleCount * stride_);
    fillFrame(pcm);
    taken_ += pcm.size();
    frame_->pts = samplesEncoded_;
    samplesEncoded_ += sampleCount;
    encode(frame_.get());
}

void CAudioEncoder::fillFrame(std::span<const uint8_t> pcm) {
    if (frame_->format == AV_SAMPLE_FMT_FLTP) {
        const P<IMemoryBlock> floats =
            convertSamplesToFloat(memoryManager_.get(), width_, pcm.data(), static_cast<int>(pcm.size()));
        splitChannels(static_cast<const float*>(floats->getConstData()), *frame_);
    } else if (frame_->format == AV_SAMPLE_FMT_S32) {
        convertToIntegers<int32_t>(pcm, width_, frame_->data[0]);
    } else {
        convertToIntegers<int16_t>(pcm, width_, frame_->data[0]);
    }
}

} // namespace zel2::ffmpeg
