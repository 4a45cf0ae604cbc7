/*
 * Opens a media file in stages: a demuxer is built over the input, the streams are chosen,
 * described and measured, their spans become a time line, and then a track is opened for each
 * stream to be decoded. The stages share the chosen indices, the spans and the info, which earlier
 * ones fill and later ones read, so their order cannot be changed freely. A stream may be present
 * without being wanted; it is still reported and measured, and its start still shapes the time
 * line. Failures leave as exceptions, so the caller gets a complete result or none.
 */
#include "plugin/source/OpenMedia.h"

#include <algorithm>

#include "core/text/CStringFormat.h"
#include "data/stream/IStreamManager.h"
#include "data/values/Scalars.h"
#include "plugin/api/CZELError.h"
#include "plugin/audio/CAudioStreamInfos.h"
#include "plugin/audio/SampleWidths.h"
#include "plugin/ffmpeg/CodecCapabilities.h"
#include "plugin/source/CAc3Decoder.h"
#include "plugin/source/CAudioTrack.h"
#include "plugin/source/CVideoTrack.h"

namespace zel2::ffmpeg {
namespace {

using common::CZELError;
using common::IHostLog;

bool isAudio(const AVStream* stream) {
    return stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

// As the log reports it: every format but these two reaches the converter as 16 bits.
int getSourceBytesPerSample(int format) {
    // Planar formats are folded into their packed twins first, so S32P counts 4 bytes like S32 and
    // U8P 1 like U8. Float, 16-bit and unknown formats all give 2.
    const AVSampleFormat packed = av_get_packed_sample_fmt(static_cast<AVSampleFormat>(format));
    return packed == AV_SAMPLE_FMT_U8 || packed == AV_SAMPLE_FMT_S32 ? av_get_bytes_per_sample(packed) : 2;
}

// Holds the state of one opening. The request is kept by reference and must outlive the object.
// Once open() has returned, demuxer_ has been moved away and getStream() can no longer be used.
class CMediaOpener {
public:
    explicit CMediaOpener(const MediaRequest& request) : request_(request) {}

    Media open();

private:
    void chooseStreams();
    void describeStreams();
    void measureStreams();
    double findVideoDuration() const;
    std::unique_ptr<CTrack> openVideo(const TrackTiming& timing);
    std::unique_ptr<CTrack> openAudio(const TrackTiming& timing);

    // has() governs what is reported, checked against the codec mask and measured; decodes()
    // governs what gets a track.
    bool has(TrackKind kind) const { return indices_[kind] != CDemuxer::kNoStream; }
    bool decodes(TrackKind kind) const { return has(kind) && request_.wanted[kind]; }
    // Requires has(kind), because kNoStream is not an index into the streams.
    const AVStream& getStream(TrackKind kind) const { return *demuxer_->getStreams()[indices_[kind]]; }

    // The format's first field is the URI.
    template <class... Numbers>
    void log(IHostLog::Level level, const char* format, Numbers... numbers) const {
        // The numbers fill the placeholders after the URI from left to right, integral types
        // through doInt and all others through doDouble, so their types and order must match the
        // format.
        CStringFormat text(format);
        text << request_.uri->toASCIIString();
        ((std::is_integral_v<Numbers> ? text.doInt(numbers, true) : text.doDouble(numbers)), ...);
        request_.host->getLog()->write(level, text.getResult());
    }

    const MediaRequest& request_;
    std::unique_ptr<CDemuxer> demuxer_;
    PerTrack<int> indices_ = {};
    // Stays empty for a missing stream and for cover art, which makeTimeLine() then treats alike.
    PerTrack<std::optional<StreamSpan>> spans_;
    // Filled step by step. The two sizes are set by openVideo() and keep their defaults when no
    // video is decoded.
    MediaInfo info_;
};

Media CMediaOpener::open() {
    log(IHostLog::kInformation, "CFFmpegVideo: trying to open %s");
    demuxer_ =
        std::make_unique<CDemuxer>(getStreamManager()->openSeekableInStream(request_.uri.get(), ShareMode::Read));
    chooseStreams();
    describeStreams();
    measureStreams();

    // Both spans go in, even that of a stream that is not decoded. Audio read alone thus keeps its
    // offset: with video starting at 1.0 s and audio at 1.5 s, the origin is 1.0 and the audio
    // begins at 0.5.
    const PerTrack<TrackTiming> timing = makeTimeLine(spans_[kVideo], spans_[kAudio], demuxer_->getDurationSource());
    PerTrack<std::unique_ptr<CTrack>> tracks;
    if (decodes(kVideo))
        tracks[kVideo] = openVideo(timing[kVideo]);
    if (decodes(kAudio))
        tracks[kAudio] = openAudio(timing[kAudio]);
    log(IHostLog::kInformation, "CFFmpegVideo: successfully opened %s");
    // Moving the unique_ptr leaves the demuxer itself in place, so references to its streams that
    // were given to the tracks stay valid. The entry of a stream that is not decoded is null.
    return {info_, std::make_unique<CDecodingEngine>(std::move(demuxer_), std::move(tracks))};
}

void CMediaOpener::chooseStreams() {
    indices_ = {demuxer_->findFirstStream(AVMEDIA_TYPE_VIDEO), demuxer_->findFirstStream(AVMEDIA_TYPE_AUDIO)};
    // Only video is insisted on. If wanted audio is missing, decodes(kAudio) is false and the file
    // opens without an audio track.
    if (request_.wanted[kVideo] && !has(kVideo))
        throw CZELError("could not open video file with (videotrack not found) oxu_ffmpeg plugin");
    // Applies even when audio is not wanted, since the index also decides which stream is reported
    // and measured.
    if (const std::optional<int> selected = request_.audioStream) {
        if (*selected >= std::ssize(demuxer_->getStreams()) || !isAudio(demuxer_->getStreams()[*selected]))
            throwNoAudioStream(*selected);
        indices_[kAudio] = *selected;
    }
    PerTrack<int> decoded;
    for (const TrackKind kind : kTrackKinds) {
        // Checked for streams that are merely present too, so a disallowed audio codec rejects a
        // file that is opened for its video alone.
        if (has(kind) && !isCodecAllowed(request_.host->getCodecMask(), getStream(kind).codecpar->codec_id))
            throw CZELError("codec in file not supported");
        // The demuxer hears only of streams to decode, while indices_ keeps the others for the
        // description and the time line.
        decoded[kind] = decodes(kind) ? indices_[kind] : CDemuxer::kNoStream;
    }
    demuxer_->select(decoded);
}

void CMediaOpener::describeStreams() {
    if (has(kVideo))
        info_.frameRate = getStream(kVideo).r_frame_rate;
    info_.audioStream = indices_[kAudio];
    const P<common::CAudioStreamInfos> list = createObject<common::CAudioStreamInfos>();
    for (const AVStream* stream : demuxer_->getStreams()) {
        if (!isAudio(stream))
            continue;
        const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "language", nullptr, 0);
        const String language = tag ? String::fromCP(tag->value) : String();
        // The index is the stream's place in the file, not its rank among the audio streams: with
        // video at 0 and audio at 1 and 2, the list holds 1 and 2. A selected audioStream is
        // counted the same way.
        list->add(createObject<common::CAudioInfo>(stream->index, language, String()).get());
    }
    info_.audioStreams = list;
}

// The overall duration is the shortest positive one among the wanted streams: video of 10.0 s and
// audio of 9.8 s give 9.8. If none is known, the container's is taken.
void CMediaOpener::measureStreams() {
    const double container = demuxer_->getContainerDuration();
    double shortest = kNever;
    for (const TrackKind kind : kTrackKinds) {
        if (!has(kind))
            continue;
        StreamSpan span = demuxer_->getSpan(indices_[kind]);
        if (span.duration < 0)
            span.duration = container;
        // Asks the demuxer afresh instead of using `span`, whose unknown duration may just have
        // been replaced by the container's. That would hide the need for the audio as a
        // substitute.
        if (kind == kVideo && span.wanted)
            info_.videoDuration = findVideoDuration();
        const double reported = kind == kVideo ? info_.videoDuration : span.duration;
        if (span.wanted && reported > 0)
            shortest = std::min(shortest, reported);
        // An album's cover is no video that the audio has to keep step with.
        if (!(getStream(kind).disposition & AV_DISPOSITION_ATTACHED_PIC))
            spans_[kind] = span;
    }
    info_.duration = shortest < kNever ? shortest : container;
}

double CMediaOpener::findVideoDuration() const {
    double duration = demuxer_->getSpan(indices_[kVideo]).duration;
    if (duration >= 0)
        return duration;
    log(IHostLog::kWarning, "CFFmpegVideo: duration of stream %s could not be estimated");
    if (!request_.wanted[kAudio]) {
        log(IHostLog::kWarning, "CFFmpegVideo: trying to get the videoduration out of the audiotrack for %s");
        if (has(kAudio))
            duration = demuxer_->getSpan(indices_[kAudio]).duration;
    }
    // May still be negative when the container's duration is unknown too; measureStreams() then
    // leaves the video out of the minimum.
    return duration >= 0 ? duration : demuxer_->getContainerDuration();
}

std::unique_ptr<CTrack> CMediaOpener::openVideo(const TrackTiming& timing) {
    const AVStream& stream = getStream(kVideo);
    const Size size = {stream.codecpar->width, stream.codecpar->height};
    const AVRational codecAspect = stream.codecpar->sample_aspect_ratio;
    info_.outputSize = fitInto(size, request_.maxSize);
    // Based on the coded size, so the host's size limit does not affect it. A numerator of 0 means
    // that the codec states no aspect, and the container's is tried: 720x576 with 16:15 is
    // displayed as 768x576.
    info_.displaySize = getDisplaySize(size, codecAspect.num > 0 ? codecAspect : stream.sample_aspect_ratio);
    auto track =
        std::make_unique<CVideoTrack>(request_.host, stream, timing, info_.outputSize, demuxer_->getVideoLayout());
    log(IHostLog::kInformation,
        "CFFmpegVideo: video infos for %s\n\tsize: %dx%d\n\tframerate: %d/%d\n\tduration: %2.2f", size.width,
        size.height, info_.frameRate.num, info_.frameRate.den, info_.videoDuration);
    return track;
}

std::unique_ptr<CTrack> CMediaOpener::openAudio(const TrackTiming& timing) {
    const AVStream& stream = getStream(kAudio);
    const AVCodecParameters& source = *stream.codecpar;
    std::unique_ptr<CDecoder> decoder;
    if (source.codec_id == AV_CODEC_ID_AC3)
        decoder = std::make_unique<CAc3Decoder>(request_.ac3Library, source);
    else
        decoder = openAudioDecoder(stream);
    // The output format is only logged here. The track is not given it, so its blocks are not yet
    // in that format.
    const AudioOutputFormat& output = request_.audioFormat;
    log(IHostLog::kInformation, "CFFmpegVideo: audio infos for %s (rate/channel/bytes): src (%d/%d/%d) dest (%d/%d/%d)",
        source.sample_rate, source.ch_layout.nb_channels, getSourceBytesPerSample(source.format), output.sampleRate,
        output.channels, output.bytesPerSample);
    return std::make_unique<CAudioTrack>(request_.host, stream, timing, std::move(decoder));
}

} // namespace

Media openMedia(const MediaRequest& request) {
    const AudioOutputFormat& audio = request.audioFormat;
    // Runs before the file is touched, and only if audio is wanted. The minimum catches either
    // value: a rate of 48000 with 0 channels gives 0 and is refused.
    if (request.wanted[kAudio] &&
        (std::min(audio.sampleRate, audio.channels) <= 0 || !samplerateconverter::isSampleWidth(audio.bytesPerSample)))
        throw CZELError(
            "CFFmpegVideo: the audio's sample rate and channel count must be positive, and its sample size 1 "
            "to 4 bytes");
    // The engine is returned inside Media, which the analyzer loses track of.
    return CMediaOpener(request).open(); // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
}

void throwNoAudioStream(int streamIndex) {
    throw CZELError("CFFmpegVideo: stream " + CInt::toString(streamIndex) + " is no audio stream");
}

} // namespace zel2::ffmpeg
