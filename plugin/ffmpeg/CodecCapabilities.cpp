/*
 * Tells from a table whether the host's mask permits a codec, and finds FFmpeg's encoder for one.
 * The two are separate: findEncoder() does not consult the mask.
 */
#include "plugin/ffmpeg/CodecCapabilities.h"

#include <algorithm>

#include "plugin/api/IPluginHost.h"

namespace zel2::ffmpeg {
namespace {

using namespace common;

// Covers the codecs from first to last, both included. A row that names one codec has it as both.
struct Permission {
    CodecFamily family;
    AVCodecID first;
    AVCodecID last = first;
};

// A codec in no row is refused under every mask. The PCM row spans a range of FFmpeg's numbering,
// so it also admits the codecs numbered between its ends.
constexpr Permission kPermissions[] = {
    {kCodecH264, AV_CODEC_ID_H264},
    {kCodecMpeg2Video, AV_CODEC_ID_MPEG2VIDEO},
    {kCodecMpeg2Video, AV_CODEC_ID_DVVIDEO},
    {kCodecMpeg2Video, AV_CODEC_ID_MPEG2TS},
    {kCodecMp2, AV_CODEC_ID_MP2},
    {kCodecMp3, AV_CODEC_ID_MP3},
    {kCodecAc3, AV_CODEC_ID_AC3},
    {kCodecWmv, AV_CODEC_ID_WMV1},
    {kCodecWmv, AV_CODEC_ID_WMV2},
    {kCodecWmv, AV_CODEC_ID_WMV3},
    {kCodecWmv, AV_CODEC_ID_WMV3IMAGE},
    {kCodecPcm, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S8_PLANAR},
    {kCodecFlac, AV_CODEC_ID_FLAC},
    {kCodecVorbis, AV_CODEC_ID_VORBIS},
    {kCodecWma, AV_CODEC_ID_WMAV1},
    {kCodecWma, AV_CODEC_ID_WMAV2},
    {kCodecWma, AV_CODEC_ID_WMAVOICE},
    {kCodecWma, AV_CODEC_ID_WMAPRO},
    {kCodecWma, AV_CODEC_ID_WMALOSSLESS},
    {kCodecMpeg4, AV_CODEC_ID_H263P},
    {kCodecMpeg4, AV_CODEC_ID_MPEG4},
    {kCodecMpeg1Video, AV_CODEC_ID_MPEG1VIDEO},
    {kCodecAac, AV_CODEC_ID_AAC},
    {kCodecAac, AV_CODEC_ID_AAC_LATM},
    {kCodecVp8, AV_CODEC_ID_VP8},
    {kCodecRawVideo, AV_CODEC_ID_RAWVIDEO},
    {kCodecMotionJpeg, AV_CODEC_ID_MJPEG},
};

bool takesSampleFormat(const AVCodec& encoder, AVSampleFormat wanted) {
    // The list ends with AV_SAMPLE_FMT_NONE. An encoder without a list counts as not taking the
    // format.
    for (const AVSampleFormat* format = encoder.sample_fmts; format && *format != AV_SAMPLE_FMT_NONE; ++format) {
        if (*format == wanted)
            return true;
    }
    return false;
}

} // namespace

bool isCodecAllowed(uint64_t mask, AVCodecID codec) {
    return std::ranges::any_of(kPermissions, [&](const Permission& row) {
        return row.first <= codec && codec <= row.last && coversFamilies(mask, row.family);
    });
}

const AVCodec* findEncoder(AVCodecID codec) {
    if (codec == AV_CODEC_ID_AC3) {
        // FFmpeg can have several encoders for AC-3, and the first that takes interleaved 16-bit
        // samples is preferred. If none does, the default below is used.
        void* cursor = nullptr;
        while (const AVCodec* each = av_codec_iterate(&cursor)) {
            if (each->id == codec && av_codec_is_encoder(each) && takesSampleFormat(*each, AV_SAMPLE_FMT_S16))
                return each;
        }
    }
    // Null when this FFmpeg has no encoder for the codec.
    return avcodec_find_encoder(codec);
}

} // namespace zel2::ffmpeg
