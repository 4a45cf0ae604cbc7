#pragma once

#include <string>

#include "plugin/api/IFormat.h"
#include "plugin/encoder/CEncoder.h"

namespace zel2::ffmpeg {

// Encodes YV12 pictures, in one pass or in one of two. It copies each: FFmpeg may keep a frame and read past its end.
class CVideoEncoder final : public CEncoder {
public:
    // `uri` is the output's, after which the two-pass log is named.
    CVideoEncoder(const Target& target, const common::FormatOptions& options, const IURI* uri);

    void write(common::IZELPicture& picture);

private:
    void prepareSecondPass(const IURI* uri);
    void copyPlane(common::IZELPicture& picture, int plane, int framePlane);
    void deliver(AVPacket& packet) override;

    const FramePtr frame_ = makeFrame();
    int64_t pictureCount_ = 0;
    P<IOutStream> firstPassLog_;
    std::string secondPassLog_; // the context points into it
};

} // namespace zel2::ffmpeg
