#include "plugin/source/CDecodingEngine.h"

#include <algorithm>

#include "plugin/source/CAudioTrack.h"

namespace zel2::ffmpeg {
namespace {

using Landing = CTrack::Landing;

// Decoding ahead stops at a backlog of so many packets, and a host that waits may let it grow to so many bytes.
constexpr size_t kReadAheadPackets = 100;
constexpr int64_t kMaxBacklogBytes = 64 << 20;
constexpr int kPacketOverhead = 256;

// The rest are in seconds.
// No sane file stores packets of the same time further apart.
constexpr double kInterleaving = 10;
// The steps by which a seek that came too late goes further back: 1, 2, 4 and so on.
constexpr double kFirstMargin = 1;
// Audio that does not begin this far before the video's key frame has a hole there.
constexpr double kLargestAudioMargin = 8;
constexpr int kRefusalsBeforeRewind = 3;

} // namespace

void CDecodingEngine::Lane::clearBacklog() {
    backlog.clear();
    backlogBytes = 0;
}

CDecodingEngine::CDecodingEngine(std::unique_ptr<CDemuxer> demuxer, PerTrack<std::unique_ptr<CTrack>> tracks)
    : demuxer_(std::move(demuxer)) {
    for (const TrackKind kind : kTrackKinds)
        lanes_[kind].track = std::move(tracks[kind]);
}

bool CDecodingEngine::step(const PerTrack<Demand>& demands) {
    std::optional<TrackKind> kind = chooseTrack(demands);
    if (!kind) {
        if (!mayRead(demands))
            return false;
        read();
        kind = chooseTrack(demands);
    }
    if (kind)
        decode(*kind);
    return true;
}

std::optional<TrackKind> CDecodingEngine::chooseTrack(const PerTrack<Demand>& demands) const {
    for (const TrackKind kind : kTrackKinds) {
        if (demands[kind].awaited && canDecode(kind))
            return kind;
    }
    for (const TrackKind kind : kTrackKinds) {
        const Demand& own = demands[kind];
        const Demand& other = demands[otherThan(kind)];
        // Only what the host has left behind is decoded at the risk of being dropped.
        const bool mustGiveWay =
            other.awaited && (own.decoded < other.position || lanes_[kind].backlogBytes > kMaxBacklogBytes);
        if ((own.hasRoom || mustGiveWay) && canDecode(kind))
            return kind;
    }
    return std::nullopt;
}

bool CDecodingEngine::mayRead(const PerTrack<Demand>& demands) const {
    return std::ranges::any_of(kTrackKinds, [&](TrackKind kind) {
        const Lane& other = lanes_[otherThan(kind)];
        const bool mayReadAhead = other.backlog.size() < kReadAheadPackets && other.backlogBytes < kMaxBacklogBytes;
        return lanes_[kind].isActive() && (demands[kind].awaited || (demands[kind].hasRoom && mayReadAhead));
    });
}

bool CDecodingEngine::canDecode(TrackKind kind) const {
    const Lane& lane = lanes_[kind];
    if (!lane.isActive())
        return false;
    if (!lane.backlog.empty() || atEndOfFile_)
        return true;
    // The shorter track shows no sign of its end. Once the longer has been cut there, the rest of the file can stay
    // unread.
    const CTrack* other = getTrack(otherThan(kind));
    return other && other->hasEnded() &&
           demuxer_->getTime() > lane.track->getTiming().origin + other->getTiming().end + kInterleaving;
}

void CDecodingEngine::read() {
    PacketPtr packet = demuxer_->read();
    atEndOfFile_ = !packet;
    for (Lane& lane : lanes_) {
        if (packet && lane.isActive() && lane.track->getStreamIndex() == packet->stream_index) {
            lane.backlogBytes += packet->size + kPacketOverhead;
            lane.backlog.push_back(std::move(packet));
            break; // no two lanes read one stream
        }
    }
}

void CDecodingEngine::decode(TrackKind kind) {
    Lane& lane = lanes_[kind];
    if (lane.backlog.empty())
        return lane.track->finish();
    const PacketPtr packet = std::move(lane.backlog.front());
    lane.backlog.pop_front();
    lane.backlogBytes -= packet->size + kPacketOverhead;
    lane.track->decode(*packet);
    if (lane.track->hasEnded())
        lane.clearBacklog();
}

void CDecodingEngine::seek(const PerTrack<double>& targets) {
    restartTracks(targets, false);
    const auto leader = std::ranges::find_if(kTrackKinds, [&](TrackKind kind) { return lanes_[kind].isActive(); });
    if (leader == kTrackKinds.end() || seekBefore(*leader, targets))
        return;
    demuxer_->rewind();
    restartTracks(targets, true);
}

void CDecodingEngine::restartTracks(const PerTrack<double>& targets, bool atBeginning) {
    atEndOfFile_ = false;
    for (const TrackKind kind : kTrackKinds) {
        lanes_[kind].clearBacklog();
        if (CTrack* track = getTrack(kind))
            track->restart(targets[kind], atBeginning);
    }
}

// Seeks in the leader's stream, further and further back until decoding shows that it is early enough for both tracks.
// False when that takes the file's beginning.
bool CDecodingEngine::seekBefore(TrackKind leader, const PerTrack<double>& targets) {
    const CTrack& leaderTrack = *getTrack(leader);
    const double origin = leaderTrack.getTiming().origin;
    const bool audioFollows = leader == kVideo && lanes_[kAudio].isActive();
    const double audioTime =
        lanes_[kAudio].isActive() ? getTrack(kAudio)->getTiming().origin + targets[kAudio] : kNever;

    double aim = std::min(origin + targets[leader], audioTime - CAudioTrack::kPreRoll);
    // Many formats refuse a seek beyond their end.
    if (const double duration = demuxer_->getContainerDuration();
        duration > 0 && demuxer_->getDurationSource() != DurationSource::Estimated)
        aim = std::min(aim, origin + duration);

    int refusals = 0;
    for (double margin = 0; aim - margin > origin + kTimeTolerance; margin = std::max(kFirstMargin, 2 * margin)) {
        if (!demuxer_->seek(leaderTrack.getStreamIndex(), aim - margin)) {
            if (++refusals == kRefusalsBeforeRewind)
                return false;
            continue;
        }
        const Landing landing = land(leader, kNever);
        const Landing audioLanding =
            landing == Landing::InTime && audioFollows ? land(kAudio, audioTime + kLargestAudioMargin) : landing;
        if (landing == Landing::Lost || audioLanding == Landing::Lost)
            return false;
        // The last of the audio may be stored before the key frame.
        const bool missedAudio =
            audioLanding == Landing::TooLate || (audioLanding == Landing::Unknown && !lanes_[kAudio].isActive());
        if (landing == Landing::InTime && (!missedAudio || margin >= kLargestAudioMargin))
            return true;
        restartTracks(targets, false);
    }
    return false;
}

// Decodes the track's first frame after a seek.
Landing CDecodingEngine::land(TrackKind kind, double giveUpTime) {
    const Lane& lane = lanes_[kind];
    while (lane.isActive() && lane.track->getLanding() == Landing::Unknown) {
        if (canDecode(kind))
            decode(kind);
        else if (demuxer_->getTime() < giveUpTime && lanes_[otherThan(kind)].backlogBytes < kMaxBacklogBytes)
            read();
        else
            break;
    }
    return lane.track->getLanding();
}

} // namespace zel2::ffmpeg
