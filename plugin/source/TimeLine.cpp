#include "plugin/source/TimeLine.h"

#include <algorithm>

namespace zel2::ffmpeg {
namespace {

// Measured ends that are this close belong to streams of the same length.
constexpr double kMeasuredTolerance = 0.1;

double endOf(const std::optional<StreamSpan>& span, double begin) {
    return span && span->wanted && span->duration > 0 ? begin + span->duration : kNever;
}

double cutAt(double ownEnd, double otherEnd, DurationSource source) {
    if (source == DurationSource::Estimated)
        return kNever;
    if (otherEnd < ownEnd - (source == DurationSource::Measured ? kMeasuredTolerance : kTimeTolerance))
        return otherEnd - kTimeTolerance;
    // Some writers declare the time of the last item, not of its end.
    return source == DurationSource::Declared ? ownEnd + kTimeTolerance : kNever;
}

} // namespace

PerTrack<TrackTiming> makeTimeLine(const std::optional<StreamSpan>& video, const std::optional<StreamSpan>& audio,
                                   DurationSource durationSource) {
    PerTrack<TrackTiming> timing;
    if (video)
        timing[kVideo].origin = video->start;
    if (audio) {
        const bool followsVideo = video && audio->start - video->start < kLongestSilence;
        timing[kAudio].followsVideo = followsVideo;
        timing[kAudio].hasOwnClock = video || durationSource != DurationSource::Estimated;
        timing[kAudio].origin = followsVideo ? video->start : audio->start;
        timing[kAudio].begin = std::max(audio->start - timing[kAudio].origin, 0.0);
    }
    const double videoEnd = endOf(video, 0);
    const double audioEnd = endOf(audio, timing[kAudio].begin);
    timing[kVideo].end = cutAt(videoEnd, audioEnd, durationSource);
    // What the audio has before the video begins does not make it the longer stream.
    const double earlyAudio = audio ? std::max(timing[kAudio].origin - audio->start, 0.0) : 0;
    const bool isMeasured = durationSource == DurationSource::Measured;
    timing[kAudio].end = cutAt(isMeasured ? audioEnd - earlyAudio : audioEnd, videoEnd, durationSource);
    return timing;
}

} // namespace zel2::ffmpeg
