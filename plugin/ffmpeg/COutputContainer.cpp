/*
 * Runs FFmpeg's muxer: allocate(), addStream(), writeHeader(), the packets, writeTrailer(). Each
 * writing step ends in succeeded(), which raises a failure kept by the stream's callbacks before
 * it looks at FFmpeg's result.
 */
#include "plugin/ffmpeg/COutputContainer.h"

namespace zel2::ffmpeg {

bool COutputContainer::allocate(const AVOutputFormat& format) {
    AVFormatContext* context = nullptr;
    if (avformat_alloc_output_context2(&context, &format, nullptr, nullptr) < 0)
        return false;
    context_.reset(context);
    io_.attachTo(*context_);
    return true;
}

AVStream* COutputContainer::addStream() {
    AVStream* const stream = avformat_new_stream(context_.get(), nullptr);
    if (stream)
        stream->id = stream->index;
    return stream;
}

bool COutputContainer::writeHeader(AVDictionary** options) {
    return succeeded(avformat_write_header(context_.get(), options));
}

bool COutputContainer::write(AVPacket& packet) {
    return succeeded(av_write_frame(context_.get(), &packet));
}

bool COutputContainer::writeInterleaved(AVPacket& packet) {
    return succeeded(av_interleaved_write_frame(context_.get(), &packet));
}

bool COutputContainer::writeTrailer() {
    const int result = av_write_trailer(context_.get());
    // Bytes still in the buffer reach the stream only now. The flush returns no result, so it must
    // precede succeeded(), which raises its failure.
    avio_flush(context_->pb);
    return succeeded(result);
}

bool COutputContainer::succeeded(int result) const {
    io_.rethrowPending();
    return result >= 0;
}

} // namespace zel2::ffmpeg
