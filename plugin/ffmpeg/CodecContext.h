#pragma once

#include "core/thread/IMutex.h"
#include "plugin/ffmpeg/FFmpeg.h"

namespace zel2::ffmpeg {

// Held around every opening and closing of a codec, and around nothing else.
P<IMutex>& getCodecLock();

struct CloseCodec {
    void operator()(AVCodecContext* context) const noexcept {
        const CMutexLock guard(lock);
        avcodec_free_context(&context);
    }

    // Its own reference: a host may release a source after the singletons have gone.
    P<IMutex> lock = getCodecLock();
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CloseCodec>;

// For a context that was allocated for its codec.
[[nodiscard]] bool openCodec(AVCodecContext& context);

// Null when the decoder does not open.
CodecContextPtr openDecoder(const AVCodec& decoder, const AVStream& stream, int threadCount = 1);

} // namespace zel2::ffmpeg
