/*
 * Passes AC-3 packets to functions found by name in a dynamic library and hands the result on as
 * 16-bit FFmpeg frames. The constructor finds the entry points, then creates and opens the handle
 * that the destructor closes and frees. One buffer and one frame serve every call, so a receiver
 * must copy the samples before the next packet is decoded.
 */
#include "plugin/source/CAc3Decoder.h"

#include "plugin/api/CZELError.h"

namespace zel2::ffmpeg {
namespace {

constexpr int kBufferSize = 1920000;
constexpr int kBytesPerChannelInFrame = 1536 * sizeof(int16_t);
// By audio coding mode. A low-frequency channel may come on top.
constexpr std::array kMainChannels = {2, 1, 2, 3, 3, 4, 4, 5};

[[noreturn]] void throwMissing() {
    throw common::CZELError("CFFmpegVideo: Could not find audio codec for dd decoding");
}

// Broadcasts switch between stereo and surround, and the library tells of that only through the mode and the length.
int countChannels(int declared, int acmod, int length) {
    if (acmod < 0 || acmod >= std::ssize(kMainChannels) || length % kBytesPerChannelInFrame != 0)
        return declared;
    // A length of 18432 bytes implies 18432 / 3072 = 6 channels. Mode 7 has five main ones, so 6
    // passes as five and a low-frequency one; in mode 2 the declared count would stay.
    const int implied = length / kBytesPerChannelInFrame;
    return implied == kMainChannels[acmod] || implied == kMainChannels[acmod] + 1 ? implied : declared;
}

// The library does not tell the rate at all. A frame's header does, after the sync word and a checksum.
int findSampleRate(int declared, const AVPacket& packet) {
    constexpr std::array kRates = {48000, 44100, 32000};
    constexpr int kLastFullRateVersion = 8;
    if (packet.size < 6 || packet.data[0] != 0x0B || packet.data[1] != 0x77)
        return declared;
    // The rate is in the top two bits of byte 4: 0x54 gives 1, hence 44100. The value 3 has no
    // rate and leaves the declared one.
    const int rateCode = packet.data[4] >> 6, version = packet.data[5] >> 3;
    return rateCode < std::ssize(kRates) && version <= kLastFullRateVersion ? kRates[rateCode] : declared;
}

} // namespace

P<IDynamicLibrary> CAc3Decoder::loadLibrary() {
    return getDynamicLibraryLoader()->load("zel2_dolby.dll");
}

template <class Function>
Function* CAc3Decoder::find(const char* name) const {
    void* const address = library_ ? library_->getProcAddress(name) : nullptr;
    if (!address)
        throwMissing();
    return reinterpret_cast<Function*>(address);
}

// Members are initialised in the order of their declaration, so library_ must stay declared before
// the pointers that find() looks up in it.
CAc3Decoder::CAc3Decoder(P<IDynamicLibrary> library, const AVCodecParameters& parameters)
    : library_(std::move(library)),
      decode_(find<Decode>("zel2_dolby_decoder_decode")),
      getAcmod_(find<Query>("zel2_dolby_getAcmod")),
      reinit_(find<Command>("zel2_dolby_decoder_reinit")),
      close_(find<Command>("zel2_dolby_decoder_close")),
      free_(find<Command>("zel2_dolby_decoder_free")),
      sampleRate_(parameters.sample_rate),
      channels_(parameters.ch_layout.nb_channels),
      buffer_(std::make_unique_for_overwrite<uint8_t[]>(kBufferSize)) {
    // Looked up before the handle exists: a constructor that throws runs no destructor, so a later
    // failure here would leak the handle.
    Command* const open = find<Command>("zel2_dolby_decoder_open");
    handle_ = find<void*()>("zel2_dolby_decoder_create")();
    if (!handle_)
        throwMissing();
    open(handle_);
}

CAc3Decoder::~CAc3Decoder() {
    close_(handle_);
    free_(handle_);
}

void CAc3Decoder::decode(const AVPacket* packet, const OnFrame& onFrame) {
    // Null is the request to drain, for which no frame is put out.
    if (!packet)
        return;
    int length = 0;
    decode_(handle_, packet->data, packet->size, buffer_.get(), kBufferSize, &length);
    if (length < 1 || length > kBufferSize)
        return;
    const int channels = countChannels(channels_, getAcmod(), length);
    if (channels < 1)
        return;
    frame_->format = AV_SAMPLE_FMT_S16;
    frame_->sample_rate = findSampleRate(sampleRate_, *packet);
    frame_->ch_layout.nb_channels = channels;
    // Samples for each channel: 18432 bytes of 6 channels make 1536.
    frame_->nb_samples = length / channels / static_cast<int>(sizeof(int16_t));
    frame_->data[0] = buffer_.get();
    frame_->best_effort_timestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    frame_->pkt_duration = packet->duration;
    onFrame(*frame_);
}

} // namespace zel2::ffmpeg
