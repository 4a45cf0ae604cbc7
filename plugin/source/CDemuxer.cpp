#include "plugin/source/CDemuxer.h"

#include <algorithm>
#include <cmath>

#include "data/values/Scalars.h"
#include "plugin/api/CZELError.h"

namespace zel2::ffmpeg {
namespace {

using common::CZELError;

constexpr int kReadAttempts = 50;
constexpr size_t kFirstPacketCount = 16;
// How far around a stream's estimated end its last packet is looked for, in seconds.
constexpr double kMeasuringWindow = 3;
// In bytes: how far before the end the search for a clock jump begins, and where it stops.
constexpr int64_t kLastSampleSize = 1 << 20;
constexpr int64_t kSmallestPart = 4096;
constexpr int kMaxReorderedPictures = 16;
// The first video packets, among which a packed stream shows that it is one.
constexpr int kPackingWindow = 48;
// The empty slots of a packed stream that are looked at, and how many packets after one.
constexpr int kExaminedSlots = 64;
constexpr int kLongestRun = 8;
constexpr int kBidirectional = 2;
constexpr uint8_t kPictureStartCode[] = {0, 0, 1, 0xB6};

// The coding types of the pictures in a packet of MPEG-4 video: 0 intra, 1 predicted, 2 bidirectional, 3 sprite.
std::vector<int> getPictureTypes(const AVPacket& packet) {
    std::vector<int> types;
    const uint8_t* const end = packet.data + packet.size;
    for (const uint8_t* at = packet.data;
         (at = std::search(at, end, std::begin(kPictureStartCode), std::end(kPictureStartCode))) != end;) {
        at += std::size(kPictureStartCode);
        if (at != end)
            types.push_back(*at >> 6);
    }
    return types;
}

class ProbeOptions {
public:
    ProbeOptions() = default;
    ProbeOptions(const ProbeOptions&) = delete;
    ~ProbeOptions() { av_dict_free(&dictionary_); }

    AVDictionary** fill() {
        for (const char* name : {"max_analyze_duration", "analyzeduration", "probesize"}) {
            if (const int result = av_dict_set(&dictionary_, name, "200000000", 0); result < 0)
                throw CError("av_dict_set failed, could not set probesize. resultcode: " + CInt::toString(result));
        }
        return &dictionary_;
    }

private:
    AVDictionary* dictionary_ = nullptr;
};

DurationSource toDurationSource(AVDurationEstimationMethod method) {
    if (method == AVFMT_DURATION_FROM_BITRATE)
        return DurationSource::Estimated;
    return method == AVFMT_DURATION_FROM_PTS ? DurationSource::Measured : DurationSource::Declared;
}

// The rate that a bare stream of pictures names is the highest it may reach, often the highest there is: what FFmpeg
// reckons from it is no length. That of a bare sound stream is near, for its rate seldom varies.
bool areLengthsGuessed(AVDurationEstimationMethod method, std::span<AVStream* const> streams) {
    return method == AVFMT_DURATION_FROM_BITRATE && std::ranges::any_of(streams, [](const AVStream* stream) {
               return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                      !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
           });
}

// FFmpeg shortens the lengths of an AVI file that ends before its header says by the share of the bytes that are
// missing, which says little of the pictures that are there; the count of pictures in the header stays.
bool isCutOff(std::span<AVStream* const> streams) {
    return std::ranges::any_of(streams, [](const AVStream* stream) {
        return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && stream->nb_frames > 0 &&
               stream->duration != AV_NOPTS_VALUE && stream->duration < stream->nb_frames;
    });
}

int64_t toTimestamp(double time, AVRational timeBase) {
    constexpr double kLimit = 0x1p61; // leaves FFmpeg room to add
    return std::llround(std::clamp(time * timeBase.den / timeBase.num, -kLimit, kLimit));
}

} // namespace

CDemuxer::CDemuxer(P<ISeekableInStream> stream) : stream_(std::move(stream)) {
    open();
    durationSource_ = toDurationSource((*container_)->duration_estimation_method);
    if (isFormat("avi") && isCutOff(getStreams()))
        durationSource_ = DurationSource::Measured;
    hasGuessedLengths_ = areLengthsGuessed((*container_)->duration_estimation_method, getStreams());
    if ((*container_)->duration != AV_NOPTS_VALUE && !hasGuessedLengths_)
        containerDuration_ = toSeconds((*container_)->duration, {1, AV_TIME_BASE});
}

void CDemuxer::open() {
    container_.reset();
    auto container = std::make_unique<CInputContainer>(stream_);
    if (!container->allocate())
        throw CZELError("could not create ffmpeg AVFormatContext");
    if (!container->open(ProbeOptions().fill()))
        throw CZELError("avformat_open_input failed");
    // Probing these may read minutes of packets, and FFmpeg then starts over: keeping them would only cost memory.
    if (const std::string_view name = (*container)->iformat->name; name == "mpeg" || name == "mpegts")
        (*container)->flags |= AVFMT_FLAG_NOBUFFER;
    if (!container->findStreamInfo())
        throw CZELError("av_find_stream_info failed");
    for (const int index : selected_) {
        if (index >= static_cast<int>((*container)->nb_streams))
            throw CZELError("av_find_stream_info failed"); // the file has changed since it was first opened
    }
    container_ = std::move(container);
}

std::span<AVStream* const> CDemuxer::getStreams() const {
    return {(*container_)->streams, (*container_)->nb_streams};
}

int CDemuxer::findFirstStream(AVMediaType type) const {
    for (const AVStream* stream : getStreams()) {
        if (stream->codecpar->codec_type == type)
            return stream->index;
    }
    return kNoStream;
}

void CDemuxer::select(const PerTrack<int>& streamIndices) {
    selected_ = streamIndices;
    discardOtherStreams();
    if (isFormat("mpeg") || isFormat("mpegts")) {
        isJoined_ = findClockJump();
        rewind();
    }
    if (isJoined_)
        durationSource_ = DurationSource::Estimated;
    if (durationSource_ == DurationSource::Measured)
        measureDurations();
    else if (selected_[kVideo] != kNoStream && isFormat("mov,mp4,m4a,3gp,3g2,mj2"))
        measureReorderedVideo();
    if (selected_[kVideo] != kNoStream) {
        findPackedVideo();
        videoLayout_.decodesAhead = showsDecodingAhead(selected_[kVideo]);
    }
}

// Samples the clock from the end backwards, in steps that shrink so that a short first part shows as well.
bool CDemuxer::findClockJump() {
    rememberFirstPackets();
    const int index = selected_[kVideo] != kNoStream ? selected_[kVideo] : selected_[kAudio];
    const int64_t size = index == kNoStream ? 0 : avio_size((*container_)->pb);
    double later = kNever;
    for (int64_t position = size - std::min(size / 8, kLastSampleSize); position > kSmallestPart;
         position -= position / 4) {
        const std::optional<double> time = readTimeAt(index, position);
        if (time && *time > later + kClockJump)
            return true;
        later = time.value_or(later);
    }
    return false;
}

std::optional<double> CDemuxer::readTimeAt(int streamIndex, int64_t position) {
    if (!reposition(-1, position, AVSEEK_FLAG_BYTE))
        return std::nullopt;
    while (const PacketPtr packet = readSelected()) {
        if (packet->stream_index == streamIndex && packet->dts != AV_NOPTS_VALUE)
            return toSeconds(packet->dts, getStreams()[streamIndex]->time_base);
    }
    return std::nullopt;
}

void CDemuxer::discardOtherStreams() {
    for (AVStream* stream : getStreams()) {
        if (!isSelected(stream->index))
            stream->discard = AVDISCARD_ALL;
    }
}

// FFmpeg takes the last timestamp in the file for the end, but many frames may follow that one without their own.
void CDemuxer::measureDurations() {
    for (const TrackKind kind : kTrackKinds) {
        const int index = selected_[kind];
        const StreamSpan span = index == kNoStream ? StreamSpan() : getSpan(index);
        if (span.duration <= 0)
            continue;
        const double estimate = span.start + span.duration;
        if (span.duration <= kMeasuringWindow || !seek(index, estimate - kMeasuringWindow))
            rewind();
        double end = estimate;
        for (PacketPtr packet; (packet = read()) && time_ < estimate + kMeasuringWindow;) {
            const int64_t timestamp = std::max(packet->pts, packet->dts);
            if (packet->stream_index != index || timestamp == AV_NOPTS_VALUE)
                continue;
            const AVRational timeBase = getStreams()[index]->time_base;
            end = std::max(end, toSeconds(timestamp, timeBase) + toSeconds(packet->duration, timeBase));
        }
        measuredDurations_[kind] = end - span.start;
    }
    rewind();
}

// An MP4 track's duration adds up decoding times. With B-frames and a varying rate, the last pictures may be shown
// much later than that.
void CDemuxer::measureReorderedVideo() {
    const int index = selected_[kVideo];
    AVStream* const stream = getStreams()[index];
    const int count = avformat_index_get_entries_count(stream);
    const StreamSpan span = getSpan(index);
    if (stream->codecpar->video_delay == 0 || count == 0 || span.duration <= 0)
        return;
    const auto timeOf = [&](int64_t timestamp) { return toSeconds(timestamp, stream->time_base) - span.start; };
    const int64_t last = avformat_index_get_entry(stream, count - 1)->timestamp;
    const int64_t from = avformat_index_get_entry(stream, std::max(count - 1 - kMaxReorderedPictures, 0))->timestamp;
    if (timeOf(last) >= span.duration)
        return; // the track is meant to end before its last packet

    rememberFirstPackets();
    bool more = reposition(index, from, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    for (PacketPtr packet; more && (packet = read());) {
        if (packet->stream_index != index || packet->pts == AV_NOPTS_VALUE)
            continue;
        const double time = timeOf(packet->pts);
        if (time >= span.duration && !(packet->flags & AV_PKT_FLAG_DISCARD)) {
            const double end = time + toSeconds(packet->duration, stream->time_base);
            measuredDurations_[kVideo] = std::max(measuredDurations_[kVideo], end);
        }
        more = packet->dts < last;
    }
    rewind();
}

// A file such as AVI stores each picture in a slot of its own, in the order of decoding, and says no more of when it is
// shown; a copy into another format may give the same times for presentation. An encoder that reorders for B-frames and
// packs them holds pictures back at times and leaves their slots empty, and FFmpeg lists no packets for those: they are
// no gap in what the file shows. The index still shows where each was left.
void CDemuxer::findPackedVideo() {
    AVStream& stream = *getStreams()[selected_[kVideo]];
    const AVRational rate = stream.r_frame_rate;
    if (stream.codecpar->codec_id != AV_CODEC_ID_MPEG4 || rate.num <= 0 || rate.den <= 0)
        return;
    rewind();
    bool keepsPresentationTimes = false;
    bool isPackedStream = false;
    for (int count = 0; count < kPackingWindow && !isPackedStream;) {
        const PacketPtr packet = read();
        if (!packet)
            break;
        if (packet->stream_index != stream.index)
            continue;
        keepsPresentationTimes |= packet->pts != AV_NOPTS_VALUE && packet->pts != packet->dts;
        isPackedStream = getPictureTypes(*packet).size() > 1;
        ++count;
    }
    rewind();
    videoLayout_.isPacked = isPackedStream && !keepsPresentationTimes;
    if (!videoLayout_.isPacked)
        return;
    const AVRational slot = av_inv_q(rate);
    const int count = avformat_index_get_entries_count(&stream);
    int held = 0;
    int examined = 0;
    for (int i = 1; i < count && examined < kExaminedSlots; ++i) {
        const int64_t timestamp = avformat_index_get_entry(&stream, i)->timestamp;
        const auto toSlot = [&](int64_t at) { return av_rescale_q_rnd(at, stream.time_base, slot, AV_ROUND_NEAR_INF); };
        const int64_t empty = toSlot(timestamp) - toSlot(avformat_index_get_entry(&stream, i - 1)->timestamp) - 1;
        if (empty <= 0)
            continue;
        ++examined;
        // The encoder holds another picture back where it first puts one more B-frame in a row than before. Where it
        // does not, the writer dropped a picture: the file shows the one before it for longer.
        const int run = findLongestRun(stream.index, timestamp, held + static_cast<int>(std::min<int64_t>(empty, 4)));
        const int added = static_cast<int>(std::clamp<int64_t>(run - held, 0, empty));
        if (added > 0) {
            held += added;
            videoLayout_.holding.push_back({timestamp, held});
        }
        for (int64_t drop = added + 1; drop <= empty; ++drop) {
            const int64_t dropped = toSlot(avformat_index_get_entry(&stream, i - 1)->timestamp) + drop;
            videoLayout_.drops.push_back(av_rescale_q_rnd(dropped, slot, stream.time_base, AV_ROUND_NEAR_INF));
        }
    }
    rewind();
}

// Of B-frames, in the order of decoding, among the first packets from that time on.
int CDemuxer::findLongestRun(int streamIndex, int64_t timestamp, int atLeast) {
    int longest = 0;
    int run = 0;
    bool more = reposition(streamIndex, timestamp, AVSEEK_FLAG_ANY);
    for (int packets = 0; more && packets < std::max(atLeast + 2, kLongestRun);) {
        const PacketPtr packet = read();
        more = packet != nullptr;
        if (!more || packet->stream_index != streamIndex)
            continue;
        ++packets;
        for (const int type : getPictureTypes(*packet)) {
            run = type == kBidirectional ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

bool CDemuxer::isSelected(int streamIndex) const {
    return std::ranges::find(selected_, streamIndex) != selected_.end();
}

bool CDemuxer::isFormat(std::string_view name) const {
    return (*container_)->iformat->name == name;
}

StreamSpan CDemuxer::getSpan(int streamIndex) const {
    const AVStream& stream = *getStreams()[streamIndex];
    StreamSpan span = {.wanted = isSelected(streamIndex)};
    if (stream.start_time != AV_NOPTS_VALUE)
        span.start = toSeconds(stream.start_time, stream.time_base);
    if (stream.duration != AV_NOPTS_VALUE && !hasGuessedLengths_)
        span.duration = toSeconds(stream.duration, stream.time_base);
    for (const TrackKind kind : kTrackKinds) {
        if (selected_[kind] == streamIndex && measuredDurations_[kind] > 0)
            span.duration = measuredDurations_[kind];
    }
    return span;
}

bool CDemuxer::showsDecodingAhead(int streamIndex) const {
    return std::ranges::any_of(firstPackets_, [&](const Fingerprint& packet) {
        return packet.streamIndex == streamIndex && packet.pts != AV_NOPTS_VALUE && packet.pts > packet.timestamp;
    });
}

PacketPtr CDemuxer::read() {
    PacketPtr packet;
    if (readAhead_.empty()) {
        packet = readSelected();
    } else {
        packet = std::move(readAhead_.front());
        readAhead_.pop_front();
    }
    if (packet && getPacketTimestamp(*packet) != AV_NOPTS_VALUE)
        time_ = toSeconds(getPacketTimestamp(*packet), getStreams()[packet->stream_index]->time_base);
    return packet;
}

PacketPtr CDemuxer::readSelected() {
    PacketPtr packet = makePacket();
    for (int failures = 0; failures < kReadAttempts; av_packet_unref(packet.get())) {
        const int result = container_->readPacket(*packet);
        if (result == AVERROR_EOF)
            break;
        failures = result < 0 ? failures + 1 : 0;
        // To a decoder, an empty packet may mean the end.
        if (result < 0 || !isSelected(packet->stream_index) || packet->size == 0 || isMistimed(*packet))
            continue;
        if (collectingFirstPackets_) {
            firstPackets_.emplace_back(*packet);
            collectingFirstPackets_ = firstPackets_.size() < kFirstPacketCount;
        }
        return packet;
    }
    collectingFirstPackets_ = false;
    return nullptr;
}

// A seek in a program stream lands inside a frame. FFmpeg gives that remnant the time of the next frame, and so times
// all frames wrongly until the second pack brings a timestamp. Only the first frame of a pack has a position.
// Audio on the first page after a seek in Ogg has guessed times as well.
bool CDemuxer::isMistimed(const AVPacket& packet) {
    const TrackKind kind = packet.stream_index == selected_[kVideo] ? kVideo : kAudio;
    int& packs = packsToSkip_[kind];
    if (packs > 0 && packet.pos >= 0 && std::exchange(packPositions_[kind], packet.pos) != packet.pos)
        --packs;
    return packs > 0;
}

void CDemuxer::rememberFirstPackets() {
    while (collectingFirstPackets_)
        readSelected();
}

bool CDemuxer::seek(int streamIndex, double time) {
    // The same timestamp may occur in each part, so only reading from the beginning finds a time.
    if (isJoined_)
        return false;
    if (!container_ || container_->hasStreamFailed())
        rewind();
    rememberFirstPackets();
    if (!reposition(streamIndex, toTimestamp(time, getStreams()[streamIndex]->time_base), AVSEEK_FLAG_BACKWARD))
        return false;
    packsToSkip_ = {isFormat("mpeg") ? 2 : 0, isFormat("mpeg") || isFormat("ogg") ? 2 : 0};
    packPositions_.fill(-1);
    return true;
}

void CDemuxer::forgetPosition() {
    readAhead_.clear();
    packsToSkip_ = {};
    time_ = -kNever;
}

bool CDemuxer::reposition(int streamIndex, int64_t timestamp, int flags) {
    forgetPosition();
    return container_->seek(streamIndex, timestamp, flags);
}

// No one way of seeking reaches the first packet in all formats, so each is tried and checked. Opening anew always
// works, but is slow.
void CDemuxer::rewind() {
    if (container_ && !container_->hasStreamFailed()) {
        rememberFirstPackets();
        if ((isFormat("mpeg") || isFormat("mpegts")) && reposition(-1, 0, AVSEEK_FLAG_BYTE) && standsAtBeginning())
            return;
        for (const int index : selected_) {
            const auto first = std::ranges::find(firstPackets_, index, &Fingerprint::streamIndex);
            if (first != firstPackets_.end() && first->timestamp != AV_NOPTS_VALUE &&
                reposition(index, first->timestamp, AVSEEK_FLAG_BACKWARD) && standsAtBeginning())
                return;
        }
    }
    forgetPosition();
    firstPackets_.clear();
    collectingFirstPackets_ = true;
    open();
    discardOtherStreams();
}

bool CDemuxer::standsAtBeginning() {
    return std::ranges::all_of(firstPackets_, [&](const Fingerprint& expected) {
        const AVPacket* packet = readAhead_.emplace_back(readSelected()).get();
        return packet && expected == Fingerprint(*packet);
    });
}

} // namespace zel2::ffmpeg
