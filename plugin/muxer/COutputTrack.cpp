#include "plugin/muxer/COutputTrack.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

namespace zel2::ffmpeg {
namespace {

// FFmpeg writes any other codec into MPEG's program and transport streams without complaint, as nameless data.
constexpr AVCodecID kMpegSystemCodecs[] = {
    AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MPEG4,        AV_CODEC_ID_H264,
    AV_CODEC_ID_HEVC,       AV_CODEC_ID_VC1,        AV_CODEC_ID_CAVS,         AV_CODEC_ID_DIRAC,
    AV_CODEC_ID_MP2,        AV_CODEC_ID_MP3,        AV_CODEC_ID_AAC,          AV_CODEC_ID_AAC_LATM,
    AV_CODEC_ID_AC3,        AV_CODEC_ID_EAC3,       AV_CODEC_ID_DTS,          AV_CODEC_ID_TRUEHD,
    AV_CODEC_ID_OPUS,       AV_CODEC_ID_S302M,      AV_CODEC_ID_DVB_SUBTITLE, AV_CODEC_ID_DVB_TELETEXT,
};
constexpr AVCodecID kDvdOnlyCodecs[] = {AV_CODEC_ID_PCM_DVD, AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_DVD_SUBTITLE};

bool canName(std::string_view format, AVCodecID codec) {
    const auto isIn = [&](std::span<const AVCodecID> list) { return std::ranges::find(list, codec) != list.end(); };
    if (format != "mpegts" && format != "dvd")
        return true;
    return isIn(kMpegSystemCodecs) || (format == "dvd" && isIn(kDvdOnlyCodecs));
}

// Puts a codec's headers before its key frames. For the opposite direction FFmpeg's muxers need no help.
const char* getInBandFilter(AVCodecID codec) {
    switch (codec) {
    case AV_CODEC_ID_H264:
        return "h264_mp4toannexb";
    case AV_CODEC_ID_HEVC:
        return "hevc_mp4toannexb";
    case AV_CODEC_ID_MPEG4:
        return "dump_extra";
    default:
        return nullptr;
    }
}

// 0 leaves the choice to the container. The tags of H.264 and HEVC also tell the framing, which may change.
uint32_t chooseTag(const AVOutputFormat& format, const AVCodecParameters& codec) {
    const bool isKnown = av_codec_get_id(format.codec_tag, codec.codec_tag) == codec.codec_id;
    const bool mayBeReframed = hasPictureOrderCounts(codec.codec_id) && !(format.flags & AVFMT_GLOBALHEADER);
    return isKnown && !mayBeReframed ? codec.codec_tag : 0;
}

void copyParameters(AVCodecParameters& to, const AVCodecParameters& from) {
    if (avcodec_parameters_copy(&to, &from) < 0)
        throw std::bad_alloc();
}

// A phone's rotation, for one.
void copySideData(AVStream& to, const AVStream& from) {
    for (const AVPacketSideData& item : std::span(from.side_data, from.nb_side_data))
        std::memcpy(allocated(av_stream_new_side_data(&to, item.type, item.size)), item.data, item.size);
}

} // namespace

COutputTrack::COutputTrack(const CFFmpegMuxerInput& input, const AVOutputFormat& format, AVStream& stream)
    : stream_(stream), inputTimeBase_(input.getTimeBase()) {
    const AVStream& source = input.getStream();
    AVCodecParameters& codec = *stream.codecpar;
    copyParameters(codec, *source.codecpar);
    copySideData(stream, source);
    codec.codec_tag = chooseTag(format, codec);
    stream.time_base = inputTimeBase_;

    if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
        // A player shows the container's aspect over the pictures' own, so the input's must survive.
        if (source.sample_aspect_ratio.num > 0)
            codec.sample_aspect_ratio = source.sample_aspect_ratio;
        stream.sample_aspect_ratio = codec.sample_aspect_ratio;
        stream.avg_frame_rate = input.getFrameRate();
        // AVI has a frame for every tick.
        if (std::string_view(format.name) == "avi" && stream.avg_frame_rate.num > 0)
            stream.time_base = av_inv_q(stream.avg_frame_rate);
    }
    // These describe how the input stored the frames, and would mistime them in another AVI.
    if (codec.codec_id == AV_CODEC_ID_MP3 || codec.codec_id == AV_CODEC_ID_AC3)
        codec.block_align = 0;

    const char* const filter = format.flags & AVFMT_GLOBALHEADER ? nullptr : getInBandFilter(codec.codec_id);
    isPlayable_ = canName(format.name, codec.codec_id) && (!filter || openFilter(filter));
}

bool COutputTrack::openFilter(const char* name) {
    AVBSFContext* filter = nullptr;
    if (av_bsf_list_parse_str(name, &filter) < 0)
        return false;
    filter_.reset(filter);
    copyParameters(*filter->par_in, *stream_.codecpar);
    filter->time_base_in = inputTimeBase_;
    if (av_bsf_init(filter) < 0)
        return false;
    copyParameters(*stream_.codecpar, *filter->par_out);
    return true;
}

bool COutputTrack::adapt(AVPacket& packet) {
    // Each of the filters answers one packet with one.
    if (filter_ &&
        (av_bsf_send_packet(filter_.get(), &packet) < 0 || av_bsf_receive_packet(filter_.get(), &packet) < 0))
        return false;
    rescale(packet);
    packet.stream_index = stream_.index;
    return true;
}

// Packets that fall on the same tick are moved apart. A clock that runs backwards is left for the container to refuse.
void COutputTrack::rescale(AVPacket& packet) {
    const bool isInOrder = packet.dts >= lastInputDts_ && packet.pts >= packet.dts;
    lastInputDts_ = packet.dts;
    av_packet_rescale_ts(&packet, inputTimeBase_, stream_.time_base);
    if (isInOrder && packet.dts <= lastDts_) {
        packet.dts = av_sat_add64(lastDts_, 1);
        packet.pts = std::max(packet.pts, packet.dts);
    }
    lastDts_ = packet.dts;
}

} // namespace zel2::ffmpeg
