#pragma once

#include "plugin/ffmpeg/FFmpeg.h"
#include "plugin/source/TimeLine.h"

namespace zel2::ffmpeg {

// Turns the packets of one stream into timed items, from a target time up to the track's end.
class CTrack {
public:
    // Whether the packets since the last restart began early enough to decode all that follows the target.
    enum class Landing {
        Unknown,
        InTime,
        TooLate,
        Lost, // the stream has no timestamps, so only counting from its beginning finds the target
    };

    CTrack(const AVStream& stream, const TrackTiming& timing)
        : streamIndex_(stream.index), timeBase_(stream.time_base), timing_(timing) {}
    virtual ~CTrack() = default;

    // Forgets all packets. The next come from the file's beginning, or from somewhere near the target.
    void restart(double target, bool atBeginning) {
        output_.clear();
        target_ = target;
        shift_ = 0;
        ended_ = target >= timing_.end + kLargestDelay;
        landing_ = atBeginning || ended_ ? Landing::InTime : Landing::Unknown;
        onRestart(atBeginning);
    }

    virtual void decode(const AVPacket& packet) = 0;

    // There are no more packets: puts out what the decoder still holds.
    void finish() {
        drain();
        ended_ = true;
    }

    int getStreamIndex() const { return streamIndex_; }
    const TrackTiming& getTiming() const { return timing_; }
    Landing getLanding() const { return landing_; }
    bool hasEnded() const { return ended_; }
    // Where the items collect, for the caller to take.
    ItemList& getOutput() { return output_; }

protected:
    // How far, in seconds, reordering may push the last picture beyond the declared end.
    static constexpr double kLargestDelay = 2;

    virtual void onRestart(bool atBeginning) = 0;
    virtual void drain() = 0;

    std::optional<double> toTime(int64_t timestamp) const {
        if (timestamp == AV_NOPTS_VALUE)
            return std::nullopt;
        return toSeconds(timestamp, timeBase_) - timing_.origin;
    }

    // Where the stream's clock has started anew since the frame at `previous`, carries on at `expected`.
    double bridgeClockJump(double time, std::optional<double> previous, double expected) {
        if (previous && time + shift_ < *previous - kClockJump)
            shift_ = expected - time;
        return time + shift_;
    }

    const int streamIndex_;
    const AVRational timeBase_;
    const TrackTiming timing_;
    double target_ = 0;
    Landing landing_ = Landing::InTime;
    bool ended_ = false;
    ItemList output_;

private:
    double shift_ = 0;
};

} // namespace zel2::ffmpeg
