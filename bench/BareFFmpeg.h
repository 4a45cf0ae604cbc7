#pragma once

#include <windows.h>

#include <string>

#include "core/thread/KernelHandle.h"
#include "plugin/ffmpeg/FFmpeg.h"

// What the bare loops share: FFmpeg as a program of its own would use it. This FFmpeg has no file protocol, so files
// go through Windows, with a buffer of the plug-in's size. A failure throws std::runtime_error, and a lack of memory
// std::bad_alloc.
namespace zel2::bench {

using ffmpeg::FramePtr;
using ffmpeg::PacketPtr;
using CodecPtr = std::unique_ptr<AVCodecContext, ffmpeg::FreeWith<avcodec_free_context>>;
using ScalerPtr = std::unique_ptr<SwsContext, ffmpeg::FreeWith<sws_freeContext>>;

// The plug-in's choices, which the bare loops make too.
inline constexpr int kVideoDecoderThreads = 2;
inline constexpr int kEncoderThreads = 4;

// Throws for a negative FFmpeg result, and returns the others.
int check(int result, const char* what);

class CBareFile {
public:
    CBareFile(const std::string& path, bool writing);
    CBareFile(const CBareFile&) = delete;
    ~CBareFile();

    AVIOContext* getContext() const { return context_; }

private:
    static int read(void* self, uint8_t* buffer, int size);
    static int write(void* self, uint8_t* buffer, int size);
    static int64_t seek(void* self, int64_t offset, int whence);

    tavo::win32::KernelHandle handle_;
    AVIOContext* context_ = nullptr;
};

// A container that is open and probed, as the plug-in probes it.
class CBareInput {
public:
    explicit CBareInput(const std::string& path);
    CBareInput(const CBareInput&) = delete;
    ~CBareInput();

    AVFormatContext& operator*() const { return *context_; }
    AVFormatContext* operator->() const { return context_; }
    // The first of its type, or -1.
    int findStream(AVMediaType type) const;
    // False at the end.
    bool read(AVPacket& packet);

private:
    CBareFile file_;
    AVFormatContext* context_ = nullptr;
};

CodecPtr openDecoder(const AVStream& stream, int threads);

// Sends the packet, or the end for null, and hands each frame that comes out to `onFrame`.
template <class OnFrame>
void decode(AVCodecContext& decoder, const AVPacket* packet, AVFrame& frame, OnFrame onFrame) {
    avcodec_send_packet(&decoder, packet);
    while (avcodec_receive_frame(&decoder, &frame) >= 0)
        onFrame(frame);
}

class CBareOutput {
public:
    CBareOutput(const std::string& path, const char* formatName);
    CBareOutput(const CBareOutput&) = delete;
    ~CBareOutput();

    AVFormatContext& operator*() const { return *context_; }
    AVFormatContext* operator->() const { return context_; }
    void writeHeader();
    void writeTrailer();

private:
    CBareFile file_;
    AVFormatContext* context_ = nullptr;
};

} // namespace zel2::bench
