#include "plugin/ffmpeg/CodecContext.h"

#include <string_view>

#include "core/object/CGlobalObjFactory.h"

namespace zel2::ffmpeg {
namespace {

P<IMutex> createCodecLock() {
    return createMutex();
}

bool mayBeXvid(const AVCodecParameters& stream) {
    const std::string_view header(reinterpret_cast<const char*>(stream.extradata), stream.extradata_size);
    const auto names = [&](std::string_view encoder) { return header.find(encoder) != header.npos; };
    return stream.codec_id == AV_CODEC_ID_MPEG4 &&
           (names("XviD") || (stream.codec_tag == MKTAG('X', 'V', 'I', 'D') && !names("Lavc")));
}

} // namespace

P<IMutex>& getCodecLock() {
    return getSingleton<createCodecLock>();
}

bool openCodec(AVCodecContext& context) {
    const CMutexLock lock(getCodecLock());
    return avcodec_open2(&context, nullptr, nullptr) >= 0;
}

CodecContextPtr openDecoder(const AVCodec& decoder, const AVStream& stream, int threadCount) {
    CodecContextPtr context(allocated(avcodec_alloc_context3(&decoder)));
    if (avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
        return nullptr;
    context->pkt_timebase = stream.time_base;
    context->thread_count = threadCount;
    // On 32 bits FFmpeg would choose an inverse DCT that rounds differently from everywhere else. Xvid needs its own,
    // which FFmpeg takes only when it has the choice.
    context->idct_algo = mayBeXvid(*stream.codecpar) ? FF_IDCT_AUTO : FF_IDCT_SIMPLE;
    return openCodec(*context) ? std::move(context) : nullptr;
}

} // namespace zel2::ffmpeg
