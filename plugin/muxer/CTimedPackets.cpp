/*
 * Reads packets ahead into a queue, fills in the timestamps they lack and shifts them by the
 * stream's start. Packets stay in the order of the file, and completeTimes() goes through them
 * once, from the front, so that the first completeCount_ entries have a decoding time. A caller
 * alternates peek(), which refills the queue and describes its front, with take(), which removes
 * it. take() needs a peek() that returned a span, since it checks neither for an empty queue nor
 * for a missing pts.
 */
#include "plugin/muxer/CTimedPackets.h"

#include <algorithm>

namespace zel2::ffmpeg {
namespace {

// Twice the longest run of B-frames that encoders make.
constexpr size_t kReorderWindow = 32;
// One for an audio encoder's delay, and one for filling up its last frame.
constexpr size_t kPaddingPackets = 2;

// A damaged file may hold any timestamps, so sums saturate.
int64_t add(int64_t time, int64_t offset) {
    return av_sat_add64(time, offset);
}

int64_t subtract(int64_t time, int64_t offset) {
    return av_sat_sub64(time, offset);
}

} // namespace

CTimedPackets::CTimedPackets(CFFmpegMuxerInput& input)
    : input_(input),
      timeBase_(input.getTimeBase()),
      type_(input.getStream().codecpar->codec_type),
      delay_(input.getStream().codecpar->video_delay) {
    const AVCodecParameters& codec = *input.getStream().codecpar;
    if (const AVRational rate = input.getFrameRate(); type_ == AVMEDIA_TYPE_VIDEO && rate.num > 0 && rate.den > 0)
        usualDuration_ = av_rescale_q(1, av_inv_q(rate), timeBase_);
    // Only reordered pictures need this. Without a parser no entry gets an order, and peek() puts
    // the decoding time in place of a missing pts.
    if (delay_ > 0 && hasPictureOrderCounts(codec.codec_id)) {
        parser_.reset(allocated(av_parser_init(codec.codec_id)));
        parser_->flags |= PARSER_FLAG_COMPLETE_FRAMES;
        parserContext_.reset(allocated(avcodec_alloc_context3(nullptr)));
        if (avcodec_parameters_to_context(parserContext_.get(), &codec) < 0)
            throw std::bad_alloc();
    }
    // The order matters: the guess looks at queued packets, completeTimes() starts from the guess,
    // and findStart() searches the completed times.
    readAhead();
    nextDts_ = guessFirstDts();
    completeTimes();
    start_ = findStart();
}

std::optional<PacketSpan> CTimedPackets::peek() {
    readAhead();
    completeTimes();
    if (queue_.empty())
        return std::nullopt;
    AVPacket& packet = *queue_.front().packet;
    if (packet.pts == AV_NOPTS_VALUE)
        packet.pts = packet.dts;
    return PacketSpan{toSeconds(subtract(packet.dts, start_), timeBase_),
                      toSeconds(subtract(packet.pts, start_), timeBase_), toSeconds(packet.duration, timeBase_),
                      type_ == AVMEDIA_TYPE_AUDIO && queue_.size() <= kPaddingPackets};
}

CTimedPackets::Item CTimedPackets::take() {
    // A picture that leaves before its turn must leave the count too, which stands for the
    // completed entries that still have an order.
    heldBack_ -= queue_.front().order.has_value();
    Item item = std::move(queue_.front());
    queue_.pop_front();
    --completeCount_;
    item.packet->pts = subtract(item.packet->pts, start_);
    item.packet->dts = subtract(item.packet->dts, start_);
    return item;
}

void CTimedPackets::readAhead() {
    // Leaves one entry more than the window, so an audio queue of at most two means that the input
    // has ended. peek() relies on this to mark the padding.
    while (!hasEnded_ && queue_.size() <= (delay_ > 0 ? kReorderWindow : kPaddingPackets)) {
        PacketPtr packet = makePacket();
        hasEnded_ = !input_.readPacket(*packet);
        if (hasEnded_)
            break;
        if (packet->duration <= 0)
            packet->duration = usualDuration_;
        const int64_t timestamp = getPacketTimestamp(*packet);
        const double fileTime = timestamp == AV_NOPTS_VALUE ? -1 : toSeconds(timestamp, timeBase_);
        const std::optional<DisplayOrder> order = readOrder(*packet);
        queue_.push_back({{std::move(packet), fileTime}, order});
    }
}

std::optional<CTimedPackets::DisplayOrder> CTimedPackets::readOrder(const AVPacket& packet) {
    if (!parser_)
        return std::nullopt;
    uint8_t* frame = nullptr;
    int frameSize = 0;
    av_parser_parse2(parser_.get(), parserContext_.get(), &frame, &frameSize, packet.data, packet.size, AV_NOPTS_VALUE,
                     AV_NOPTS_VALUE, -1);
    // The group is compared first, so count 8 of group 1 still comes before count 0 of group 2.
    group_ += parser_->key_frame == 1;
    return DisplayOrder(group_, parser_->output_picture_number);
}

// Counts back from the first decoding time that is known, or else from the first picture shown.
int64_t CTimedPackets::guessFirstDts() const {
    // If the third packet is the first with a dts, 3000, and the two before it last 1000 each, the
    // result is 1000.
    int64_t elapsed = 0;
    std::optional<int64_t> earliest;
    for (const Entry& entry : queue_) {
        const AVPacket& packet = *entry.packet;
        if (packet.dts != AV_NOPTS_VALUE)
            return subtract(packet.dts, elapsed);
        if (packet.pts != AV_NOPTS_VALUE)
            earliest = std::min(packet.pts, earliest.value_or(packet.pts));
        elapsed = add(elapsed, packet.duration);
    }
    // Leaves room for reordering: with the earliest picture at 0, a delay of 2 and a duration of
    // 512, decoding starts at -1024.
    return subtract(earliest.value_or(0), delay_ * usualDuration_);
}

int64_t CTimedPackets::findStart() const {
    // Subtitles need not begin with the film, and only the stream knows how much of a sound is the encoder's delay.
    if (type_ == AVMEDIA_TYPE_SUBTITLE)
        return 0;
    if (type_ == AVMEDIA_TYPE_AUDIO && input_.getStream().start_time != AV_NOPTS_VALUE)
        return av_rescale_q(input_.getStream().start_time, input_.getStream().time_base, timeBase_);
    std::optional<int64_t> earliest;
    for (const Entry& entry : queue_) {
        const AVPacket& packet = *entry.packet;
        const int64_t time = packet.pts == AV_NOPTS_VALUE && delay_ == 0 ? packet.dts : packet.pts;
        if (time != AV_NOPTS_VALUE && !(packet.flags & AV_PKT_FLAG_DISCARD))
            earliest = std::min(time, earliest.value_or(time));
    }
    return earliest.value_or(0);
}

// Plays the decoder: once it holds enough pictures, it shows the earliest of them whenever another comes in.
void CTimedPackets::completeTimes() {
    while (completeCount_ < queue_.size()) {
        const Entry& entry = queue_[completeCount_++];
        AVPacket& packet = *entry.packet;
        // A dts made up here never exceeds the packet's own pts.
        if (packet.dts == AV_NOPTS_VALUE)
            packet.dts = packet.pts == AV_NOPTS_VALUE ? nextDts_ : std::min(nextDts_, packet.pts);
        nextDts_ = add(packet.dts, packet.duration);
        if (entry.order && ++heldBack_ > delay_)
            showNextPicture(packet.dts);
    }
    for (; hasEnded_ && heldBack_ > 0; nextDts_ = add(nextDts_, queue_.back().packet->duration))
        showNextPicture(nextDts_);
}

void CTimedPackets::showNextPicture(int64_t time) {
    // Entries without an order rank last. A picture that has its own pts keeps it but still uses
    // up its turn, so the others get the right times.
    const auto rank = [](const Entry& entry) { return std::pair(!entry.order, entry.order); };
    Entry& entry = *std::ranges::min_element(queue_.begin(), queue_.begin() + completeCount_, {}, rank);
    if (entry.packet->pts == AV_NOPTS_VALUE)
        entry.packet->pts = time;
    entry.order.reset();
    --heldBack_;
}

} // namespace zel2::ffmpeg
