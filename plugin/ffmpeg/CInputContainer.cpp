/*
 * Runs FFmpeg's demuxer in the order allocate(), open(), findStreamInfo(), then reading and
 * seeking; their results pass through checked(), where a failure kept by the stream's callbacks
 * takes precedence.
 */
#include "plugin/ffmpeg/CInputContainer.h"

namespace zel2::ffmpeg {

bool CInputContainer::allocate() {
    context_.reset(avformat_alloc_context());
    if (context_)
        io_.attachTo(*context_);
    return context_ != nullptr;
}

bool CInputContainer::open(AVDictionary** options) {
    AVFormatContext* context = context_.release(); // a failure frees it
    const int result = avformat_open_input(&context, nullptr, nullptr, options);
    // Ownership returns before checked() may throw, or an opened context would leak.
    context_.reset(context);
    return checked(result) == 0;
}

bool CInputContainer::findStreamInfo() {
    return checked(avformat_find_stream_info(context_.get(), nullptr)) >= 0;
}

int CInputContainer::readPacket(AVPacket& packet) {
    return checked(av_read_frame(context_.get(), &packet));
}

bool CInputContainer::seek(int streamIndex, int64_t timestamp, int flags) {
    return checked(av_seek_frame(context_.get(), streamIndex, timestamp, flags)) >= 0;
}

int CInputContainer::checked(int result) const {
    io_.rethrowPending();
    return result;
}

} // namespace zel2::ffmpeg
