#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "plugin/source/Items.h"

// Decides where a file's streams lie on the source's time line. All in seconds.
namespace zel2::ffmpeg {

inline constexpr double kUnknownDuration = -1;
inline constexpr double kNever = std::numeric_limits<double>::infinity();

// Audio that starts less than this after the video, or pauses for less, is kept in step with silence.
inline constexpr double kLongestSilence = 20;
// A smaller step back is jitter; after a larger one, the stream's clock has started anew.
inline constexpr double kClockJump = 0.5;

enum class DurationSource {
    Declared,  // by the file
    Measured,  // from the last timestamps, so nothing follows them
    Estimated, // from the bit rate, or from only one part of a file that was joined from several
};

struct StreamSpan {
    double start = 0;
    double duration = kUnknownDuration;
    bool wanted = false;
};

struct TrackTiming {
    double origin = 0; // the stream's own time that is 0 on the time line
    double begin = 0;  // audio before this is silence
    double end = kNever;
    bool followsVideo = false;
    // A bare audio stream has only the times that FFmpeg counts, and it miscounts once the sample rate changes.
    bool hasOwnClock = true;
};

// How a video stream's packets stand for its pictures, where the file does not say when each is shown.
struct VideoLayout {
    // From `timestamp` on, in the stream's ticks, the encoder holds back `frames` pictures.
    struct Holding {
        int64_t timestamp = 0;
        int frames = 0;
    };

    // The file has shown already that its packets' decoding times run ahead of their presentation.
    bool decodesAhead = false;
    // Some packets carry a picture and a B-frame, and a placeholder packet follows that holds none.
    bool isPacked = false;
    std::vector<Holding> holding; // in the order of time
    // The slots of a packed stream that the writer left empty where it dropped a picture, in the stream's ticks.
    std::vector<int64_t> drops;
};

PerTrack<TrackTiming> makeTimeLine(const std::optional<StreamSpan>& video, const std::optional<StreamSpan>& audio,
                                   DurationSource durationSource);

} // namespace zel2::ffmpeg
