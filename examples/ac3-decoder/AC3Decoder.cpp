// A stand-in for the framework's AC-3 library, made of FFmpeg's decoder, for the tests and the example host.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "plugin/ffmpeg/FFmpeg.h"

namespace {

using namespace zel2::ffmpeg;

// The audio coding mode of ATSC A/52 numbers the layouts C, LR, LCR, LRS, LCRS, LRSS and LCRSS from 1.
int toAcmod(uint64_t speakers) {
    const int front = (speakers & AV_CH_FRONT_CENTER ? 1 : 0) + (speakers & AV_CH_FRONT_LEFT ? 2 : 0);
    const int surrounds = std::popcount(speakers & ~(AV_CH_LAYOUT_SURROUND | AV_CH_LOW_FREQUENCY));
    return front + 2 * surrounds;
}

// Returns the number of samples written: all of the frame's, or none when they do not fit.
size_t interleave(const AVFrame& frame, std::span<int16_t> out) {
    const int channels = frame.ch_layout.nb_channels;
    const size_t count = static_cast<size_t>(frame.nb_samples) * channels;
    if (frame.format != AV_SAMPLE_FMT_FLTP || count > out.size())
        return 0;
    for (int channel = 0; channel < channels; ++channel) {
        const auto* plane = reinterpret_cast<const float*>(frame.extended_data[channel]);
        for (int i = 0; i < frame.nb_samples; ++i) {
            const float scaled = std::clamp<float>(plane[i] * -INT16_MIN, INT16_MIN, INT16_MAX);
            out[i * channels + channel] = static_cast<int16_t>(std::lrint(scaled));
        }
    }
    return count;
}

// Throws nothing. A decoder that could not be opened decodes nothing.
class CAC3Decoder {
public:
    void open() {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AC3);
        context_.reset(avcodec_alloc_context3(codec));
        if (context_ && avcodec_open2(context_.get(), codec, nullptr) < 0)
            close();
    }

    void close() { context_.reset(); }

    // Returns the number of samples written.
    size_t decode(const uint8_t* data, int size, std::span<int16_t> out) {
        // FFmpeg takes an empty packet for the end of the stream.
        if (!context_ || !packet_ || !frame_ || size <= 0)
            return 0;
        // A packet that owns no buffer is copied, with the padding that the decoder needs.
        packet_->data = const_cast<uint8_t*>(data);
        packet_->size = size;
        if (avcodec_send_packet(context_.get(), packet_.get()) < 0)
            return 0;

        size_t written = 0;
        while (avcodec_receive_frame(context_.get(), frame_.get()) >= 0) {
            acmod_ = toAcmod(av_channel_layout_subset(&frame_->ch_layout, UINT64_MAX));
            written += interleave(*frame_, out.subspan(written));
        }
        return written;
    }

    int getAcmod() const { return acmod_; }

private:
    std::unique_ptr<AVCodecContext, FreeWith<avcodec_free_context>> context_;
    const PacketPtr packet_{av_packet_alloc()};
    const FramePtr frame_{av_frame_alloc()};
    int acmod_ = -1;
};

CAC3Decoder& decoderOf(void* handle) {
    return *static_cast<CAC3Decoder*>(handle);
}

} // namespace

extern "C" {

__declspec(dllexport) void* zel2_dolby_decoder_create() {
    return new (std::nothrow) CAC3Decoder;
}

__declspec(dllexport) void zel2_dolby_decoder_open(void* handle) {
    decoderOf(handle).open();
}

// Gives interleaved 16-bit samples of the stream's own channels, in FFmpeg's order. Sizes are in bytes, and a length of
// 0 means that the packet did not decode.
__declspec(dllexport) void zel2_dolby_decoder_decode(void* handle, const uint8_t* packet, int size, void* out,
                                                     int capacity, int* outLength) {
    const std::span samples(static_cast<int16_t*>(out), std::max(capacity, 0) / sizeof(int16_t));
    *outLength = static_cast<int>(decoderOf(handle).decode(packet, size, samples) * sizeof(int16_t));
}

// Of the last packet that decoded; -1 before the first.
__declspec(dllexport) int zel2_dolby_getAcmod(void* handle) {
    return decoderOf(handle).getAcmod();
}

// Opens anew, because a flush would leave the last block to overlap with the next.
__declspec(dllexport) void zel2_dolby_decoder_reinit(void* handle) {
    decoderOf(handle).open();
}

__declspec(dllexport) void zel2_dolby_decoder_close(void* handle) {
    decoderOf(handle).close();
}

__declspec(dllexport) void zel2_dolby_decoder_free(void* handle) {
    delete static_cast<CAC3Decoder*>(handle);
}

} // extern "C"
