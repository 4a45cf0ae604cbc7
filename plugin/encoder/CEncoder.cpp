/*
 * Carries frames through a codec into a container with one stream. A derived class sets up the
 * context after this constructor and then calls start(), which opens the codec, adds the stream
 * and writes the header. From then on encode() passes each packet to deliver(), until finish()
 * drains the codec and writes the trailer.
 */
#include "plugin/encoder/CEncoder.h"

#include <algorithm>
#include <span>

#include "plugin/api/CZELError.h"
#include "plugin/encoder/EncoderSettings.h"

namespace zel2::ffmpeg {

using common::CZELError;

constexpr int kThreadCount = 4;

CEncoder::CEncoder(const Target& target) : container_(target.stream), context_(avcodec_alloc_context3(&target.codec)) {
    if (!container_.allocate(target.format))
        throw CZELError("CFFmpegFormat: could not allocate AVFormatContext");
    if (!context_)
        throw CZELError("CFFmpegFormat: could not allocate codec context");
    context_->thread_count = kThreadCount;
    // Such containers keep the codec's setup data in their header instead of the packets. The flag
    // only works if set before the codec is opened.
    if (target.format.flags & AVFMT_GLOBALHEADER)
        context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

void CEncoder::start() {
    if (!areSettingsSafe(*context_) || !openCodec(*context_))
        throw CZELError("CFFmpegFormat could not open codec for encoding");
    // The stream copies its parameters from the opened codec, and the header describes the stream,
    // so this order is fixed.
    addStream();
    if (!container_.writeHeader())
        throw CZELError("CFFmpegFormat: could not write header data");
}

void CEncoder::addStream() {
    AVStream* const stream = container_.addStream();
    if (!stream || avcodec_parameters_from_context(stream->codecpar, context_.get()) < 0)
        throw CZELError("CFFmpegFormat: could not create new stream");
    stream->time_base = context_->time_base;
    if (context_->codec_type == AVMEDIA_TYPE_VIDEO) {
        stream->sample_aspect_ratio = context_->sample_aspect_ratio;
        // A video tick lasts one frame, so a time base of 1/25 gives 25 frames per second.
        stream->avg_frame_rate = av_inv_q(context_->time_base);
    }
    // An MPEG program stream paces its packets by the buffer size that it finds here.
    for (const AVPacketSideData& each : std::span(context_->coded_side_data, context_->nb_coded_side_data))
        std::copy_n(each.data, each.size, allocated(av_stream_new_side_data(stream, each.type, each.size)));
}

// One frame may yield no packet or several. EAGAIN means that the codec wants more input, EOF that
// it is empty after a null frame; any other error, also from sending, ends in the throw.
void CEncoder::encode(const AVFrame* frame) {
    int result = avcodec_send_frame(context_.get(), frame);
    while (result >= 0) {
        result = avcodec_receive_packet(context_.get(), packet_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result >= 0)
            deliver(*packet_);
    }
    throw CZELError(context_->codec_type == AVMEDIA_TYPE_VIDEO ? "CFFmpegFormat: could not encode video frame"
                                                               : "CFFmpegFormat: could not encode audio frame");
}

void CEncoder::deliver(AVPacket& packet) {
    // The container may replace the proposed time base when it writes the header. From 1/25 to
    // 1/90000, a time of 3 becomes 10800.
    av_packet_rescale_ts(&packet, context_->time_base, container_->streams[0]->time_base);
    if (!container_.write(packet))
        throw CZELError("CFFmpegFormat: could not write packet");
}

void CEncoder::finish() {
    try {
        drain();
    } catch (...) {
        // What was written so far is only readable with a trailer.
        static_cast<void>(container_.writeTrailer());
        // The caller gets the error from draining, even if the trailer failed too.
        throw;
    }
    if (!container_.writeTrailer())
        throw CZELError("CFFmpegFormat: could not write trailer");
}

void CEncoder::makeWritable(AVFrame& frame) {
    // A frame without a buffer gets a new one; one whose buffer is still referenced elsewhere gets
    // its own copy.
    if ((frame.buf[0] ? av_frame_make_writable(&frame) : av_frame_get_buffer(&frame, 0)) < 0)
        throw std::bad_alloc();
}

} // namespace zel2::ffmpeg
