/*
 * Copies the packets of several inputs into one output file without encoding them again. mux()
 * opens every input, creates the output, makes one track for each input and writes the header;
 * then a CInterleaver chooses, packet by packet, which input is written next. Inputs, tracks and
 * packet sources share one index, which follows the order of the addInput() calls. Failures leave
 * as exceptions, and the inputs are closed either way.
 */
#include "plugin/muxer/CFFmpegMuxer.h"

#include <algorithm>

#include "data/stream/IStreamManager.h"
#include "data/values/Scalars.h"
#include "plugin/api/CZELError.h"
#include "plugin/ffmpeg/OutputFormats.h"
#include "plugin/muxer/CTimedPackets.h"

namespace zel2::ffmpeg {
namespace {

using common::CZELError;

// How long before its time a packet of an MPEG stream may arrive, so that a player can fill its buffers.
constexpr int kMaxDelayMicroseconds = 700'000;

// Hands its argument back so that it fits into an initializer list, where null has to be refused
// before clone() is called.
const IURI* required(const IURI* uri) {
    if (!uri)
        throw CZELError("CFFmpegMuxer: no URI was given");
    return uri;
}

} // namespace

CFFmpegMuxer::CFFmpegMuxer(P<common::IPluginHost> host, const IURI* uri)
    : host_(std::move(host)), uri_(required(uri)->clone()) {}

void CFFmpegMuxer::addInput(const IURI* uri) {
    inputs_.push_back(makeMuxerInput(required(uri)));
}

void CFFmpegMuxer::mux(common::IMuxProgress* progress) {
    if (inputs_.empty())
        throw CZELError("CFFmpegMuxer: there are no inputs", uri_.get());
    try {
        writeFile(progress);
    } catch (...) {
        // The inputs are members and outlive this call, so they are closed explicitly. This
        // includes those that open() never reached.
        closeInputs();
        throw;
    }
    closeInputs();
}

void CFFmpegMuxer::writeFile(common::IMuxProgress* progress) {
    // First, so that Windows refuses an output which is one of them.
    for (const P<CFFmpegMuxerInput>& input : inputs_)
        input->open();
    const P<ISeekableOutStream> file =
        getStreamManager()->openSeekableOutStream(uri_.get(), ShareMode::None, OpenMode::CreateAlways, false);
    // Declared after the file, so that it is destroyed before this reference to the file is
    // dropped.
    COutputContainer output(file);
    std::vector<COutputTrack> tracks = writeHeader(output);
    copyPackets(output, tracks, progress);
    if (!output.writeTrailer())
        throw CZELError("CFFmpegMuxer: av_write_trailer failed", uri_.get());
    file->close();
}

const AVOutputFormat& CFFmpegMuxer::findFormat() const {
    // The lookup also matches a container's own name, so "dvd" finds the muxer called that. The
    // mask is then checked against the row of the replacement, not of the original extension.
    String extension = uri_->getExtension().toLowerCase();
    if (extension == ".mpg")
        extension = "dvd";
    else if (extension == ".mp4")
        extension = "m4v";
    const AVOutputFormat* const format = findOutputFormatForExtension(extension, host_->getCodecMask());
    if (!format)
        throw CZELError("CFFmpegMuxer: could not find output format for ", uri_.get());
    return *format;
}

std::vector<COutputTrack> CFFmpegMuxer::writeHeader(COutputContainer& output) const {
    const AVOutputFormat& format = findFormat();
    if (!output.allocate(format))
        throw CZELError("CFFmpegMuxer: could not create ffmpeg AVFormatContext", uri_.get());
    output->max_delay = kMaxDelayMicroseconds;

    std::vector<COutputTrack> tracks;
    for (const P<CFFmpegMuxerInput>& input : inputs_) {
        AVStream* const stream = output.addStream();
        if (!stream)
            throw CZELError("CFFmpegMuxer: could not create new stream for index " +
                            CInt::toString(static_cast<int>(tracks.size())));
        // The track proposes a time base, which avformat_write_header() may replace. Packets are
        // rescaled to the stream's final one, so none may be adapted before the header is written.
        tracks.emplace_back(*input, format, *stream);
    }
    // Hosts know this text with its misspelling.
    if (!std::ranges::all_of(tracks, &COutputTrack::isPlayable) || !output.writeHeader())
        throw CZELError("CFFmpgeMuxer: avformat_write_header failed", uri_.get());
    return tracks;
}

void CFFmpegMuxer::copyPackets(COutputContainer& output, std::vector<COutputTrack>& tracks,
                               common::IMuxProgress* progress) {
    CInterleaver interleaver(tracks.size());
    // A deque does not move its elements when it grows at the end, so CTimedPackets need not be
    // movable.
    std::deque<CTimedPackets> sources;
    for (size_t i = 0; i < tracks.size(); ++i)
        interleaver.offer(i, sources.emplace_back(*inputs_[i]).peek());

    // Ends when no remaining packet is wanted, not when all inputs are exhausted. If one input
    // ends at 10.0 s and the lowest threshold among the others is 10.01 s, their remaining packets
    // are not written.
    while (const std::optional<size_t> index = interleaver.take()) {
        const auto [packet, fileTime] = sources[*index].take();
        // Only the first input reports, so the times do not jump between inputs.
        if (progress && *index == 0)
            progress->reportTime(fileTime);
        if (!tracks[*index].adapt(*packet) || !output.writeInterleaved(*packet))
            throw CZELError("CFFmpegMuxer: av_interleaved_write_frame failed", uri_.get());
        // Replaces the offer just used before take() looks again. An empty one marks the input's
        // end and may bring the end of the file forward.
        interleaver.offer(*index, sources[*index].peek());
    }
}

void CFFmpegMuxer::closeInputs() {
    for (const P<CFFmpegMuxerInput>& input : inputs_)
        input->close();
}

} // namespace zel2::ffmpeg
