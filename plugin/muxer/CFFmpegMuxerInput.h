#pragma once

#include <optional>

#include "plugin/ffmpeg/CInputContainer.h"
#include "plugin/muxer/CX264MetadataReader.h"

namespace zel2::ffmpeg {

// Hands out the packets of a file's first stream, with the times that the file gives them.
class CFFmpegMuxerInput : public CObject {
public:
    explicit CFFmpegMuxerInput(const IURI* uri) : uri_(uri->clone()) {}

    // A file that does not open gets a second try after ten seconds, whose error passes through.
    virtual void open();
    // Safe in every state.
    virtual void close();

    // The rest is for an open input. False at the end of the file; a failure to read throws CZELError.
    virtual bool readPacket(AVPacket& packet);
    // Of the packets, which need not be the stream's.
    virtual AVRational getTimeBase() const { return getStream().time_base; }
    // Video, audio or subtitles.
    const AVStream& getStream() const { return *(*container_)->streams[0]; }
    // The format's guess for a video, and else not positive.
    AVRational getFrameRate() const;

protected:
    [[noreturn]] void fail(const char* reason) const;

private:
    P<ISeekableInStream> openFile() const;
    void probe();
    void checkStream() const;
    [[noreturn]] void failToRead(const String& cause) const;

    P<IURI> uri_;
    std::optional<CInputContainer> container_;
};

// Raw H.264 has no times of its own, so they come from a side file.
class CFFmpegMuxerInput264 : public CFFmpegMuxerInput {
public:
    explicit CFFmpegMuxerInput264(const IURI* uri);

    void open() override;
    void close() override;
    bool readPacket(AVPacket& packet) override;
    // One frame.
    AVRational getTimeBase() const override { return av_inv_q(getStream().r_frame_rate); }

private:
    P<x264::metadata::CX264MetadataReader> metadata_;
};

// Opens nothing. Exactly ".264" and ".264_cuda" are read with a side file.
P<CFFmpegMuxerInput> makeMuxerInput(const IURI* uri);

// Whether the display order has to be read from the pictures themselves. FFmpeg works it out for the other codecs.
inline bool hasPictureOrderCounts(AVCodecID codec) {
    return codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC;
}

} // namespace zel2::ffmpeg
