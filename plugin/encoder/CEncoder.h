#pragma once

#include "plugin/ffmpeg/COutputContainer.h"
#include "plugin/ffmpeg/CodecContext.h"

namespace zel2::ffmpeg {

// What encoding video and audio share: a codec, and the container of one stream that takes its packets. What FFmpeg
// refuses is thrown as CZELError. Destroying it without finish() leaves the file incomplete.
class CEncoder {
public:
    struct Target {
        P<ISeekableOutStream> stream;
        const AVOutputFormat& format;
        const AVCodec& codec;
    };

    virtual ~CEncoder() = default;

    // Writes all that is held back, then the trailer. Call it once, and nothing after it.
    void finish();

protected:
    explicit CEncoder(const Target& target);

    AVCodecContext& context() const { return *context_; }
    // Opens the codec as the context has been set up, and writes the header.
    void start();
    // Null tells the codec that no more will come.
    void encode(const AVFrame* frame);

    virtual void drain() { encode(nullptr); }
    // The packet's times are in the codec's time base.
    virtual void deliver(AVPacket& packet);

    // Gives a frame whose format and size are set a buffer that the codec does not hold.
    static void makeWritable(AVFrame& frame);

private:
    void addStream();

    COutputContainer container_;
    CodecContextPtr context_;
    const PacketPtr packet_ = makePacket();
};

} // namespace zel2::ffmpeg
