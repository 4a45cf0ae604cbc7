#pragma once

#include <deque>
#include <span>
#include <vector>

#include "plugin/ffmpeg/CInputContainer.h"
#include "plugin/source/TimeLine.h"

namespace zel2::ffmpeg {

// The packets of a file's selected streams, in the file's order. Its times are the file's own, in seconds.
class CDemuxer {
public:
    static constexpr int kNoStream = -1;

    // Throws CZELError for what is no media file.
    explicit CDemuxer(P<ISeekableInStream> stream);

    // These do not outlive the next seek or rewind.
    std::span<AVStream* const> getStreams() const;
    int findFirstStream(AVMediaType type) const;

    // Call once, before the rest.
    void select(const PerTrack<int>& streamIndices);

    DurationSource getDurationSource() const { return durationSource_; }
    double getContainerDuration() const { return containerDuration_; }
    // A stream without a start time starts at 0. Its duration may be unknown although the container's is not.
    StreamSpan getSpan(int streamIndex) const;

    // Of the selected video stream.
    const VideoLayout& getVideoLayout() const { return videoLayout_; }

    // Null at the end. A failure of the stream is thrown, until a rewind or seek has succeeded.
    PacketPtr read();
    // How far the last packet lay in the file; -kNever when that is not known.
    double getTime() const { return time_; }

    // Aims at a key frame at or before that time. Many formats miss, so check what comes. False when this one refuses.
    bool seek(int streamIndex, double time);
    // Afterwards the very packets come that came after opening.
    void rewind();

private:
    // Enough of a packet to know it again.
    struct Fingerprint {
        explicit Fingerprint(const AVPacket& packet)
            : streamIndex(packet.stream_index),
              timestamp(getPacketTimestamp(packet)),
              pts(packet.pts),
              size(packet.size) {}

        int streamIndex;
        int64_t timestamp;
        int64_t pts; // where the file has none, FFmpeg may guess differently the second time
        int size;

        bool operator==(const Fingerprint&) const = default;
    };

    void open();
    void discardOtherStreams();
    bool findClockJump();
    std::optional<double> readTimeAt(int streamIndex, int64_t position);
    void measureDurations();
    void measureReorderedVideo();
    void findPackedVideo();
    int findLongestRun(int streamIndex, int64_t timestamp, int atLeast);
    // Whether the stream's first packets, where they have been read already, show decoding times that run ahead of
    // presentation times, as they do in a file that keeps both.
    bool showsDecodingAhead(int streamIndex) const;
    bool isSelected(int streamIndex) const;
    bool isFormat(std::string_view name) const;

    PacketPtr readSelected();
    bool isMistimed(const AVPacket& packet);

    void rememberFirstPackets();
    void forgetPosition();
    bool reposition(int streamIndex, int64_t timestamp, int flags);
    bool standsAtBeginning();

    P<ISeekableInStream> stream_;
    std::unique_ptr<CInputContainer> container_;
    PerTrack<int> selected_ = {kNoStream, kNoStream};
    DurationSource durationSource_ = DurationSource::Declared;
    bool isJoined_ = false;          // from several recordings, each with its own clock
    bool hasGuessedLengths_ = false; // the durations that FFmpeg gives are none
    double containerDuration_ = kUnknownDuration;
    PerTrack<double> measuredDurations_ = {kUnknownDuration, kUnknownDuration};
    VideoLayout videoLayout_;

    std::vector<Fingerprint> firstPackets_;
    bool collectingFirstPackets_ = true;
    std::deque<PacketPtr> readAhead_;
    PerTrack<int> packsToSkip_ = {};
    PerTrack<int64_t> packPositions_ = {};
    double time_ = -kNever;
};

} // namespace zel2::ffmpeg
