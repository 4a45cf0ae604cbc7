#pragma once

#include "plugin/ffmpeg/CStreamIO.h"

namespace zel2::ffmpeg {

// FFmpeg's muxer on a library stream. What FFmpeg refuses is reported in the result, for the user to word; a failure
// of the stream is thrown, by every call from then on. Destroying it writes nothing.
class COutputContainer {
public:
    explicit COutputContainer(P<ISeekableOutStream> stream) : io_(std::move(stream)) {}

    [[nodiscard]] bool allocate(const AVOutputFormat& format);
    // Null when FFmpeg refuses. The stream's id is its index.
    AVStream* addStream();

    // May change the streams' time bases.
    [[nodiscard]] bool writeHeader(AVDictionary** options = nullptr);
    // For packets that come in the order of the file.
    [[nodiscard]] bool write(AVPacket& packet);
    // Takes over the packet's data, and may hold it back until the other streams have caught up.
    [[nodiscard]] bool writeInterleaved(AVPacket& packet);
    // Afterwards the stream has received every byte.
    [[nodiscard]] bool writeTrailer();

    AVFormatContext* operator->() const { return context_.get(); }

private:
    bool succeeded(int result) const;

    CStreamIO io_;
    std::unique_ptr<AVFormatContext, FreeWith<avformat_free_context>> context_;
};

} // namespace zel2::ffmpeg
