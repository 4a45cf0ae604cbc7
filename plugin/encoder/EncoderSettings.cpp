/*
 * Translates the host's options into fields of a codec context, for video and for audio. The
 * context must already know its codec, since limits, sample formats and rates depend on it. For
 * video, chooseVideoRates() settles the rates and applyRateControl() writes them together with the
 * buffer and the quantisers. areSettingsSafe() judges the resulting fields, and
 * getSamplesPerFrame() relies on what applyAudioOptions() and the opening of the codec have set.
 */
#include "plugin/encoder/EncoderSettings.h"

#include <algorithm>

extern "C" {
#include <libavutil/opt.h>
}

#include "plugin/api/CZELError.h"
#include "plugin/audio/SampleWidths.h"

namespace zel2::ffmpeg {
namespace {

using common::CZELError;
using common::FormatOptions;

constexpr int kDefaultRcBufferBits = 0x190000;
constexpr int kMaxPcmFrameBytes = 192000;

// What the fields of the MPEG headers can hold.
constexpr int kMaxQuantiser = 31;
constexpr int kMaxMpeg2Profile = 7;
constexpr int kMaxMpeg2Level = 15;

template <class Setting>
void setIfPositive(Setting& setting, int32_t value) {
    // Zero or less keeps what the context already has.
    if (value > 0)
        setting = value;
}

void applyRateControl(AVCodecContext& context, const FormatOptions& options) {
    const VideoRates rates = chooseVideoRates(options, context.codec_id);
    context.bit_rate = rates.bitRate;
    context.bit_rate_tolerance = rates.tolerance;
    context.rc_min_rate = rates.minRate;
    context.rc_max_rate = rates.maxRate;
    context.rc_buffer_size = options.nRcBufferSize > 0 ? options.nRcBufferSize : kDefaultRcBufferBits;
    context.qcompress = 0.5f;
    context.qblur = 0.5f;
    // Options of the encoder itself, not fields of the context, hence the search among its
    // children. An encoder that lacks them returns an error, which is ignored.
    av_opt_set_double(&context, "qsquish", 1, AV_OPT_SEARCH_CHILDREN);
    av_opt_set_double(&context, "rc_buf_aggressivity", 1, AV_OPT_SEARCH_CHILDREN);

    // These two count only as a pair, whereas the limits for a variable rate replace them one by
    // one: 2 to 31 with an nVbrQMax of 20 and no nVbrQMin becomes 2 to 20.
    if (options.nQMin > 0 && options.nQMax > 0) {
        context.qmin = options.nQMin;
        context.qmax = options.nQMax;
    }
    if (options.bVideoVbr) {
        setIfPositive(context.qmin, options.nVbrQMin);
        setIfPositive(context.qmax, options.nVbrQMax);
    }
    context.qmax = std::min(context.qmax, kMaxQuantiser);
}

bool isPcm(AVCodecID codec) {
    return codec == AV_CODEC_ID_PCM_S16LE || codec == AV_CODEC_ID_PCM_S32LE;
}

bool isWidthOffered(AVCodecID codec, int width) {
    const bool takes24Bits = isPcm(codec) || codec == AV_CODEC_ID_AAC || codec == AV_CODEC_ID_AC3;
    return samplerateconverter::isSampleWidth(width) && (width != 3 || takes24Bits);
}

// One of those that CAudioEncoder can fill.
AVSampleFormat chooseSampleFormat(const AVCodec& encoder) {
    // Only the first entry of the encoder's list counts. FLTP or S32 there is kept, and anything
    // else, such as S16P, gives S16.
    const AVSampleFormat preferred = encoder.sample_fmts[0];
    return preferred == AV_SAMPLE_FMT_FLTP || preferred == AV_SAMPLE_FMT_S32 ? preferred : AV_SAMPLE_FMT_S16;
}

// Three channels mean left, right and back centre. Four channels have no case and end in the
// exception, as do zero and more than six.
uint64_t getChannelLayout(int channels) {
    switch (channels) {
    case 1:
        return AV_CH_LAYOUT_MONO;
    case 2:
        return AV_CH_LAYOUT_STEREO;
    case 3:
        return AV_CH_LAYOUT_2_1;
    case 5:
        return AV_CH_LAYOUT_5POINT0;
    case 6:
        return AV_CH_LAYOUT_5POINT1;
    }
    throw CZELError("CFFmpegFormat: unknown channel layout");
}

// A value below 1000 is taken as kbit/s: 128 becomes 128000, and 128000 stays. A negative rate
// stays negative, so that areSettingsSafe() can refuse it.
int64_t toBitsPerSecond(int64_t audioRate) {
    return audioRate < 1000 ? audioRate * 1000 : audioRate;
}

} // namespace

VideoRates chooseVideoRates(const FormatOptions& options, AVCodecID codec) {
    const int rate = options.nVideoBitRate;
    // 4000000 gives a tolerance of 400000 and a rate of 3600000. A target below 10 gives a
    // tolerance of 0, which areSettingsSafe() refuses.
    VideoRates rates = {.tolerance = rate / 10};
    // Aimed below the target, which the rate control overshoots, unless the host's minimum forbids that.
    rates.bitRate = rate - rates.tolerance;
    if (options.bVideoVbr) {
        // The maximum never falls below the target, and the minimum is cut to the maximum before
        // it may lift the rate. With a target of 4000000, a maximum of 3000000 and a minimum of
        // 3800000, the result is a maximum of 4000000 and a rate of 3800000.
        rates.maxRate = std::max(options.nVideoMaxRate, rate);
        rates.minRate = std::min<int64_t>(std::max(options.nVideoMinRate, 0), rates.maxRate);
        rates.bitRate = std::max(rates.bitRate, rates.minRate);
    } else {
        rates.minRate = rates.maxRate = rates.bitRate;
    }
    // Of a stream that the pictures do not fill, a minimum rate makes the encoder stuff every picture, and FFmpeg's
    // MPEG-4 stuffing breaks some of the B-frames that it follows: there the rate may fall short instead.
    if (codec == AV_CODEC_ID_MPEG4 && options.nMaxBFrames > 0)
        rates.minRate = 0;
    return rates;
}

void applyVideoOptions(AVCodecContext& context, const FormatOptions& options) {
    context.pix_fmt = AV_PIX_FMT_YUV420P;
    context.width = options.nWidth;
    context.height = options.nHeight;
    context.gop_size = options.nGopSize;
    context.max_b_frames = options.nMaxBFrames;
    // One unit lasts one picture, because CVideoEncoder numbers its frames 0, 1, 2: 25 pictures a
    // second need 1/25.
    context.time_base = {options.nTimeBaseNum, options.nTimeBaseDen};
    if (options.nAspectNum > 0 && options.nAspectDen > 0)
        context.sample_aspect_ratio = {options.nAspectNum, options.nAspectDen};
    if (context.codec_id == AV_CODEC_ID_MPEG2VIDEO) {
        setIfPositive(context.profile, options.nMpeg2Profile);
        setIfPositive(context.level, options.nMpeg2Level);
    }
    applyRateControl(context, options);
}

void applyAudioOptions(AVCodecContext& context, const FormatOptions& options) {
    if (!isWidthOffered(context.codec_id, options.nBytesPerSample))
        throw CZELError("CFFmpegFormat: sample sizes of 24bit are not allowed in ffmpeg");
    av_channel_layout_from_mask(&context.ch_layout, getChannelLayout(options.nChannels));
    context.sample_fmt = chooseSampleFormat(*context.codec);
    context.sample_rate = options.nSampleRate;
    context.time_base = {1, options.nSampleRate};
    // Has the encoder put its headers into the context's extradata, where containers such as MP4
    // look for them.
    context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Lets FFmpeg open an encoder that it marks as experimental.
    if (context.codec_id == AV_CODEC_ID_AAC)
        context.strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    if (isPcm(context.codec_id))
        return; // its rate follows from the rest

    context.bit_rate = toBitsPerSecond(options.nAudioBitRate);
    context.rc_min_rate = options.bAudioVbr ? toBitsPerSecond(options.nAudioMinRate) : context.bit_rate;
    context.rc_max_rate = options.bAudioVbr ? toBitsPerSecond(options.nAudioMaxRate) : context.bit_rate;
}

// An unset profile or level is negative in FFmpeg and passes.
bool areSettingsSafe(const AVCodecContext& context) {
    if (context.codec_type != AVMEDIA_TYPE_VIDEO)
        return context.bit_rate >= 0;
    // The rate control divides by the tolerance.
    return context.bit_rate_tolerance > 0 && context.profile <= kMaxMpeg2Profile && context.level <= kMaxMpeg2Level;
}

int getSamplesPerFrame(const AVCodecContext& context, const FormatOptions& options) {
    if (!isPcm(context.codec_id))
        return context.frame_size;
    // A PCM encoder leaves the frame size open, so it is chosen here: 16-bit stereo allows 192000
    // / (2 * 2) = 48000 samples. The sample format and the channels must have passed
    // applyAudioOptions(), or this could divide by zero.
    const int most = kMaxPcmFrameBytes / (av_get_bytes_per_sample(context.sample_fmt) * options.nChannels);
    return options.nPcmFrameSize > 0 ? std::min(options.nPcmFrameSize, most) : most;
}

} // namespace zel2::ffmpeg
