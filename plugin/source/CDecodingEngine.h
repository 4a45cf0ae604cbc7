#pragma once

#include <deque>

#include "plugin/source/CDemuxer.h"
#include "plugin/source/CTrack.h"

namespace zel2::ffmpeg {

// Decides which packet to read or decode next, and seeks. For one thread at a time.
//
// To reach one track's next packet it must often read past the other's. Those wait undecoded in a backlog, which is
// cheap, so that a host loses nothing to a badly interleaved file.
class CDecodingEngine {
public:
    // What the host needs of one track.
    struct Demand {
        bool awaited = false; // it has asked for an item, and there is none
        bool hasRoom = false; // for decoding ahead
        double position = 0;  // the time of the item it took last
        double decoded = 0;   // the time of the newest item, whether it was kept or dropped
    };

    // A track is null when it is not wanted or not in the file.
    CDecodingEngine(std::unique_ptr<CDemuxer> demuxer, PerTrack<std::unique_ptr<CTrack>> tracks);

    // Does a packet's worth of work. False when the demands leave nothing to do.
    bool step(const PerTrack<Demand>& demands);
    // Afterwards each track's items begin at its target.
    void seek(const PerTrack<double>& targets);

    // Null when there is no such track.
    CTrack* getTrack(TrackKind kind) const { return lanes_[kind].track.get(); }

private:
    struct Lane {
        bool isActive() const { return track && !track->hasEnded(); }
        void clearBacklog();

        std::unique_ptr<CTrack> track;
        std::deque<PacketPtr> backlog;
        int64_t backlogBytes = 0;
    };

    std::optional<TrackKind> chooseTrack(const PerTrack<Demand>& demands) const;
    bool mayRead(const PerTrack<Demand>& demands) const;
    bool canDecode(TrackKind kind) const;
    void read();
    void decode(TrackKind kind);

    void restartTracks(const PerTrack<double>& targets, bool atBeginning);
    bool seekBefore(TrackKind leader, const PerTrack<double>& targets);
    CTrack::Landing land(TrackKind kind, double giveUpTime);

    const std::unique_ptr<CDemuxer> demuxer_;
    PerTrack<Lane> lanes_;
    bool atEndOfFile_ = false;
};

} // namespace zel2::ffmpeg
