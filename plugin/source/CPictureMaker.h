#pragma once

#include "plugin/api/IPluginHost.h"
#include "plugin/api/IZELPicture.h"
#include "plugin/source/PictureSizes.h"

namespace zel2::ffmpeg {

// Makes the host's pictures, all of one size, of frames of any size and format. Throws CZELError for a frame that
// cannot be scaled.
class CPictureMaker {
public:
    // Fails early when it could not handle the frames that the stream announces.
    CPictureMaker(P<common::IPluginHost> host, const AVCodecParameters& stream, Size size);

    P<common::IZELPicture> make(const AVFrame& frame, double time);

private:
    bool fitsYV12(Size frameSize, int format) const;
    void copyToYV12(const AVFrame& frame, uint8_t* destination) const;
    void prepareScaler(Size frameSize, int format);
    void scaleToRGB(const AVFrame& frame, uint8_t* destination);

    const P<common::IPluginHost> host_;
    const Size size_;
    std::unique_ptr<SwsContext, FreeWith<sws_freeContext>> scaler_;
    Size scalerSize_;
    int scalerFormat_ = AV_PIX_FMT_NONE;
    FramePtr padded_;
};

} // namespace zel2::ffmpeg
