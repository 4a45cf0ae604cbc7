#include "plugin/source/Decoders.h"

#include "plugin/api/CZELError.h"

namespace zel2::ffmpeg {
namespace {

constexpr int kVideoThreadCount = 2;
// Frames may follow one that fails, but a decoder may also fail for ever.
constexpr int kMaxErrorsPerPacket = 32;

std::unique_ptr<CFFmpegDecoder> open(const AVStream& stream, int threadCount, const char* kind) {
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!decoder)
        throw common::CZELError(String("CFFmpegVideo: Could not find ") + kind + " codec");
    CodecContextPtr context = openDecoder(*decoder, stream, threadCount);
    if (!context)
        throw common::CZELError(String("CFFmpegVideo: Could not open ") + kind + " codec");
    return std::make_unique<CFFmpegDecoder>(std::move(context));
}

} // namespace

void CFFmpegDecoder::decode(const AVPacket* packet, const OnFrame& onFrame) {
    // A refusal is not the end of it: with threads, the error may belong to an earlier packet.
    avcodec_send_packet(context_.get(), packet);
    for (int errors = 0; errors < kMaxErrorsPerPacket;) {
        const int result = avcodec_receive_frame(context_.get(), frame_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0)
            ++errors;
        else
            onFrame(*frame_);
    }
}

std::unique_ptr<CFFmpegDecoder> openVideoDecoder(const AVStream& stream) {
    return open(stream, kVideoThreadCount, "video");
}

std::unique_ptr<CFFmpegDecoder> openAudioDecoder(const AVStream& stream) {
    return open(stream, 1, "audio");
}

} // namespace zel2::ffmpeg
