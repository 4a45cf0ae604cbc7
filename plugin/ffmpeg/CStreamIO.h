#pragma once

#include <exception>

#include "data/stream/Streams.h"
#include "plugin/ffmpeg/FFmpeg.h"

namespace zel2::ffmpeg {

// Lets FFmpeg read or write a library stream. An exception cannot pass through FFmpeg, so the callbacks keep it and
// rethrowPending() raises it afterwards. FFmpeg ignores many I/O errors: ask after every call that may touch the file.
class CStreamIO {
public:
    // Reads from the stream's beginning.
    explicit CStreamIO(P<ISeekableInStream> input);
    explicit CStreamIO(P<ISeekableOutStream> output);
    CStreamIO(const CStreamIO&) = delete;
    CStreamIO& operator=(const CStreamIO&) = delete;

    // Makes this the container's only way to a file. It must outlive the container.
    void attachTo(AVFormatContext& container) const;

    // The first failure. From then on the stream is left alone, and FFmpeg is told of an error at each attempt.
    void rethrowPending() const;
    bool hasFailed() const { return pending_ != nullptr; }

private:
    static void freeContext(AVIOContext* context);
    void allocateContext();

    template <auto operation, class... Arguments>
    static auto callback(void* self, Arguments... arguments) noexcept;

    int read(uint8_t* buffer, int size);
    int write(uint8_t* data, int size);
    int64_t seek(int64_t offset, int whence);

    P<ISeekableInStream> input_;
    P<ISeekableOutStream> output_;
    bool beyondEnd_ = false;
    std::exception_ptr pending_;
    std::unique_ptr<AVIOContext, FreeWith<freeContext>> context_;
};

} // namespace zel2::ffmpeg
