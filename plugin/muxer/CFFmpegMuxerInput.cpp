/*
 * Opens one media file, makes sure that its first stream can be muxed, and hands out that stream's
 * packets. open() goes from the file to the container, the stream information and a trial of the
 * decoder, and must succeed before packets or stream properties are asked for. The variant for raw
 * H.264 adds a metadata reader, which supplies one record for each packet, so the two must advance
 * together.
 */
#include "plugin/muxer/CFFmpegMuxerInput.h"

#include "core/thread/IThreadManager.h"
#include "data/stream/IStreamManager.h"
#include "data/values/Scalars.h"
#include "plugin/api/CZELError.h"
#include "plugin/ffmpeg/CodecContext.h"

namespace zel2::ffmpeg {
namespace {

// Whoever wrote the file, or a virus scanner, may still hold it.
constexpr int kRetryPauseMillis = 10000;

bool isMuxable(AVMediaType type) {
    return type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_SUBTITLE;
}

} // namespace

void CFFmpegMuxerInput::open() {
    container_.emplace(openFile());
    try {
        probe();
    } catch (const CException& error) {
        // Tells a file that could not be read from one that FFmpeg could not make sense of. The
        // first is reported with its underlying cause, the second with the message from probe().
        if (container_->hasStreamFailed())
            failToRead(error.getDescription());
        throw;
    }
    checkStream();
    // Spares the demuxer work on streams that are not copied. readPacket() still checks the index
    // itself.
    for (unsigned i = 1; i < (*container_)->nb_streams; ++i)
        (*container_)->streams[i]->discard = AVDISCARD_ALL;
    // Makes FFmpeg fill in missing presentation times. It is set this late because the codec is
    // known only after probing.
    if (!hasPictureOrderCounts(getStream().codecpar->codec_id))
        (*container_)->flags |= AVFMT_FLAG_GENPTS;
}

P<ISeekableInStream> CFFmpegMuxerInput::openFile() const {
    const auto attempt = [&] { return getStreamManager()->openSeekableInStream(uri_.get(), ShareMode::Read); };
    try {
        return attempt();
    } catch (const CException&) {
        // The cause of the first failure is not examined, so any CException costs the calling
        // thread the whole pause.
        getThreadManager()->sleep(kRetryPauseMillis);
        return attempt();
    }
}

void CFFmpegMuxerInput::probe() {
    if (!container_->allocate())
        fail("could not create ffmpeg AVFormatContext");
    if (!container_->open())
        fail("could not open videofile");
    if (!container_->findStreamInfo())
        fail("could not find stream information");
}

void CFFmpegMuxerInput::checkStream() const {
    if ((*container_)->nb_streams == 0 || !isMuxable(getStream().codecpar->codec_type))
        fail("could not determine stream type");
    const AVCodec* const decoder = avcodec_find_decoder(getStream().codecpar->codec_id);
    if (!decoder)
        fail("could not find a decoder for stream 0 in muxer");
    // Only a trial: the temporary context is closed again at once, and the packets are copied
    // without being decoded.
    if (!openDecoder(*decoder, getStream()))
        fail("could not open a decoder for stream 0 in muxer");
}

void CFFmpegMuxerInput::close() {
    container_.reset();
}

bool CFFmpegMuxerInput::readPacket(AVPacket& packet) {
    // The loop's step releases a packet that was passed over before the next one is read into it.
    // A packet that is returned keeps its data for the caller.
    for (;; av_packet_unref(&packet)) {
        int result = 0;
        try {
            result = container_->readPacket(packet);
        } catch (const CException& error) {
            failToRead(error.getDescription());
        }
        // Comes before the general test because AVERROR_EOF is negative too.
        if (result == AVERROR_EOF)
            return false;
        if (result < 0)
            failToRead("FFmpeg error " + CInt::toString(result));
        // A bitstream filter would take an empty packet for the end.
        if (packet.stream_index == 0 && packet.size > 0)
            return true;
    }
}

AVRational CFFmpegMuxerInput::getFrameRate() const {
    // Calling operator->() by name gives the bare AVFormatContext pointer that FFmpeg wants.
    return av_guess_frame_rate(container_->operator->(), (*container_)->streams[0], nullptr);
}

void CFFmpegMuxerInput::fail(const char* reason) const {
    throw common::CZELError("CFFmpegMuxerInput: " + String::fromUTF8(reason), uri_.get());
}

void CFFmpegMuxerInput::failToRead(const String& cause) const {
    fail(("could not read (" + cause.toStdString() + ")").c_str());
}

CFFmpegMuxerInput264::CFFmpegMuxerInput264(const IURI* uri)
    : CFFmpegMuxerInput(uri), metadata_(createObject<x264::metadata::CX264MetadataReader>(uri)) {}

void CFFmpegMuxerInput264::open() {
    CFFmpegMuxerInput::open();
    // The time base is the frame rate inverted: 25/1 gives 1/25, while an unknown rate of 0/1
    // gives 1/0 and is refused here.
    if (const AVRational frame = getTimeBase(); frame.num <= 0 || frame.den <= 0)
        fail("could not find stream information");
    metadata_->reopen();
}

void CFFmpegMuxerInput264::close() {
    metadata_->close();
    CFFmpegMuxerInput::close();
}

bool CFFmpegMuxerInput264::readPacket(AVPacket& packet) {
    if (!CFFmpegMuxerInput::readPacket(packet))
        return false;
    // Read only after a packet has been accepted. One record too many or too few would shift the
    // times of all later pictures.
    const x264::metadata::Record record = metadata_->read();
    // Only ever adds the flag; one that FFmpeg has already set stays.
    if (record.isKeyFrame)
        packet.flags |= AV_PKT_FLAG_KEY;
    packet.pts = record.pts;
    packet.dts = record.dts;
    // One tick of getTimeBase() is one frame, so at 25 frames per second this is 1/25 s.
    packet.duration = 1;
    return true;
}

P<CFFmpegMuxerInput> makeMuxerInput(const IURI* uri) {
    if (const String extension = uri->getExtension(); extension == ".264" || extension == ".264_cuda")
        return createObject<CFFmpegMuxerInput264>(uri);
    return createObject<CFFmpegMuxerInput>(uri);
}

} // namespace zel2::ffmpeg
