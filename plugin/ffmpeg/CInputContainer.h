#pragma once

#include "plugin/ffmpeg/CStreamIO.h"

namespace zel2::ffmpeg {

// FFmpeg's demuxer on a library stream. Opening has three steps, since the users word each failure in their own way.
// What FFmpeg refuses is reported in the result; a failure of the stream is thrown, by every call from then on.
class CInputContainer {
public:
    explicit CInputContainer(P<ISeekableInStream> stream) : io_(std::move(stream)) {}

    [[nodiscard]] bool allocate();
    [[nodiscard]] bool open(AVDictionary** options = nullptr);
    [[nodiscard]] bool findStreamInfo();

    // 0, AVERROR_EOF or another of FFmpeg's errors.
    [[nodiscard]] int readPacket(AVPacket& packet);
    // Takes the arguments of av_seek_frame.
    [[nodiscard]] bool seek(int streamIndex, int64_t timestamp, int flags);

    bool hasStreamFailed() const { return io_.hasFailed(); }
    AVFormatContext* operator->() const { return context_.get(); }

private:
    int checked(int result) const;

    CStreamIO io_;
    std::unique_ptr<AVFormatContext, FreeWith<avformat_close_input>> context_;
};

} // namespace zel2::ffmpeg
