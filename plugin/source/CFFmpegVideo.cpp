/*
 * Presents a media file to the host as a source of pictures and audio chunks. start() opens the
 * file and puts the decoded items behind CItemQueues; the get methods then take from these queues,
 * audio by way of the audio output. Host times pass through toFileTime() on the way in, and
 * pictures get theirs back through toHostTime(). The queues exist just while the source is open,
 * so methods test isOpen() before they use them. The video and audio positions follow what the
 * host has taken, so that a change of audio stream can reopen the file at the same place.
 */
#include "plugin/source/CFFmpegVideo.h"

#include <algorithm>
#include <cmath>

#include "core/object/Cast.h"
#include "plugin/api/CZELError.h"
#include "plugin/audio/CAudioStreamInfos.h"
#include "plugin/picture/IZELPictureInt.h"
#include "plugin/source/CAc3Decoder.h"

namespace zel2::ffmpeg {
namespace {

// Later than any file ends, and early enough to calculate with.
constexpr double kLatestTime = 1e9;

// std::clamp() returns a NaN unchanged, since no comparison with it is true, so it has to be
// stopped before the clamping.
double requireNumber(double seconds) {
    if (std::isnan(seconds))
        throw common::CZELError("CFFmpegVideo: the time is not a number");
    return seconds;
}

} // namespace

CFFmpegVideo::CFFmpegVideo(P<common::IPluginHost> host, const String& pluginName, const IURI* uri, int sampleRate,
                           int channels, int bytesPerSample, bool videoWanted, bool audioWanted)
    : pluginName_(pluginName), audioOutput_(host, {sampleRate, channels, bytesPerSample}) {
    if (!uri)
        throw common::CZELError("CFFmpegVideo: no URI was given");
    request_.host = std::move(host);
    request_.uri = uri->clone();
    request_.wanted = {videoWanted, audioWanted};
    request_.audioFormat = audioOutput_.getFormat();
    request_.ac3Library = CAc3Decoder::loadLibrary();
}

void CFFmpegVideo::open() {
    if (isOpen())
        return;
    // The size limit is read here: setMaxSize() on an open source waits for the next open().
    request_.maxSize = maxSize_;
    try {
        start(request_, {toFileTime(0), toFileTime(0)});
    } catch (...) {
        close();
        throw;
    }
}

// Changes nothing unless it succeeds.
void CFFmpegVideo::start(const MediaRequest& request, const PerTrack<double>& targets) {
    Media media = openMedia(request);
    auto queues = std::make_unique<CItemQueues>(std::move(media.engine), request.host->isThreadingEnabled(), targets);
    // Until here the former queues still run, and they stay if opening fails. Replacing them joins
    // their filler thread.
    queues_ = std::move(queues);
    info_ = media.info;
    videoPosition_ = targets[kVideo];
    audioOutput_.restart(targets[kAudio], 0);
}

void CFFmpegVideo::close() {
    queues_.reset();
    audioOutput_.restart(0, 0);
    request_.audioStream.reset();
    info_.frameRate = {0, 0};
}

void CFFmpegVideo::seek(double seconds) {
    // With a start time of 10, seek(-20) gives the file time 0, and silence counts from -10, the
    // same place on the host's clock.
    const double target = toFileTime(requireNumber(seconds));
    if (!isOpen())
        return;
    videoPosition_ = target;
    // A seek before the file's beginning lands there, and so does the silence that stands in for missing audio.
    audioOutput_.restart(target, std::trunc(std::clamp(seconds, std::min(0.0, -startTime_), kLatestTime)));
    // A seek to where the untouched queues already begin, such as to 0 right after open(), keeps
    // what is decoded.
    if (!queues_->standsAt({target, target}))
        queues_->seek({target, target});
}

double CFFmpegVideo::toFileTime(double seconds) const {
    return std::clamp(seconds + startTime_, 0.0, kLatestTime);
}

void CFFmpegVideo::setStartTime(double seconds) {
    startTime_ = std::clamp(requireNumber(seconds), -kLatestTime, kLatestTime);
}

int CFFmpegVideo::getBufferFillPercentage() const {
    // Without a filler thread nothing fills up ahead, so a host that waits for 100 must get it at
    // once.
    if (!request_.host->isThreadingEnabled() || isEndOfStream())
        return 100;
    return isOpen() ? queues_->getFillPercentage() : 0;
}

bool CFFmpegVideo::isEndOfStream() const {
    // Either track's end is enough, but audio counts as ended only once the output has handed out
    // the samples it holds.
    return isOpen() && (queues_->isFinished(kVideo) || (queues_->isFinished(kAudio) && !audioOutput_.holdsSamples()));
}

void CFFmpegVideo::requireWanted(TrackKind kind, const char* method) const {
    if (!request_.wanted[kind]) {
        throw common::CZELError(String("CFFmpegVideo::") + method + " called, but " +
                                (kind == kVideo ? "bNeedVideo" : "bNeedAudio") + " is false.");
    }
}

double CFFmpegVideo::peekNextPictureTimestamp() {
    requireWanted(kVideo, "peekNextPictureTimestamp");
    const std::optional<double> time = isOpen() ? queues_->peekTime(kVideo) : std::nullopt;
    return time ? toHostTime(*time) : info_.videoDuration;
}

double CFFmpegVideo::toHostTime(double streamTime) const {
    // Times closer than the tolerance are one: the picture at the start time is at 0, not a rounding before it, where a
    // host that keeps what is at 0 or later would drop it.
    const double time = streamTime - startTime_;
    return std::abs(time) <= kTimeTolerance ? 0.0 : time;
}

P<common::IZELPicture> CFFmpegVideo::getNextPicture() {
    requireWanted(kVideo, "getNextPicture");
    const CMutexLock taking(takeLocks_[kVideo]);
    std::optional<Item> item = isOpen() ? queues_->take(kVideo) : std::nullopt;
    if (!item)
        return nullptr;
    // The video track keeps pictures down to one tolerance before its target. Two tolerances past
    // this picture, a reopening at videoPosition_ does not bring it again; one would leave it on
    // the edge.
    videoPosition_ = item->time + 2 * kTimeTolerance;
    P<common::IZELPicture> picture = std::get<P<common::IZELPicture>>(std::move(item->content));
    if (startTime_ != 0)
        castOrThrow<common::IZELPictureInt>(picture.get())->setTimestamp(toHostTime(item->time));
    return picture;
}

double CFFmpegVideo::getFrameDuration() const {
    return info_.frameRate.num > 0 ? av_q2d(av_inv_q(info_.frameRate)) : 0;
}

P<common::IAudioStreamInfos> CFFmpegVideo::getAudioStreamInfos() {
    if (info_.audioStreams)
        return info_.audioStreams;
    return createObject<common::CAudioStreamInfos>();
}

void CFFmpegVideo::selectAudioStream(int streamIndex) {
    if (streamIndex < 0)
        throwNoAudioStream(streamIndex);
    // A copy, so that request_ keeps the former stream when start() throws.
    MediaRequest request = request_;
    request.audioStream = streamIndex;
    // The packets of that stream have been passed over, so the file is opened anew where the host stands.
    if (isOpen() && streamIndex != info_.audioStream)
        start(request, {videoPosition_, audioOutput_.getPosition()});
    request_ = request;
}

P<audio::IAudioChunk> CFFmpegVideo::getNextAudioChunk() {
    requireWanted(kAudio, "getNextAudioChunk");
    const CMutexLock taking(takeLocks_[kAudio]);
    if (!isOpen())
        return nullptr;
    if (info_.audioStream == CDemuxer::kNoStream)
        return audioOutput_.nextSecondOfSilence();
    return audioOutput_.next([this] { return queues_->take(kAudio); }, startTime_);
}

int CFFmpegVideo::getChannelMask() const {
    switch (getChannels()) {
    case 1:
        return AV_CH_LAYOUT_MONO;
    case 2:
        return AV_CH_LAYOUT_STEREO;
    case 5:
        return AV_CH_LAYOUT_3POINT1 | AV_CH_BACK_LEFT;
    case 6:
        return AV_CH_LAYOUT_5POINT1_BACK;
    default:
        return 0;
    }
}

} // namespace zel2::ffmpeg
