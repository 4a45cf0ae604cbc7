#pragma once

#include <deque>

#include "plugin/ffmpeg/CodecContext.h"
#include "plugin/muxer/CFFmpegMuxerInput.h"
#include "plugin/muxer/CInterleaver.h"

namespace zel2::ffmpeg {

// The packets of an open input, each with both timestamps and a duration, whichever of them the file leaves out, and
// moved so that the input is first seen or heard at 0. Reads ahead for that. The input must outlive it.
class CTimedPackets {
public:
    struct Item {
        PacketPtr packet;
        // The packet's time in seconds as the file has it, or -1.
        double fileTime;
    };

    explicit CTimedPackets(CFFmpegMuxerInput& input);

    // Nothing at the end.
    std::optional<PacketSpan> peek();
    // The packet that peek() has just described.
    Item take();

private:
    // Each key frame starts a new group, within which pictures are shown by their counts.
    using DisplayOrder = std::pair<int64_t, int>;

    struct Entry : Item {
        // Until the picture has been given its turn on the screen.
        std::optional<DisplayOrder> order;
    };

    void readAhead();
    std::optional<DisplayOrder> readOrder(const AVPacket& packet);
    int64_t guessFirstDts() const;
    int64_t findStart() const;
    void completeTimes();
    void showNextPicture(int64_t time);

    CFFmpegMuxerInput& input_;
    const AVRational timeBase_;
    const AVMediaType type_;
    const int delay_; // pictures that a decoder holds back
    std::unique_ptr<AVCodecParserContext, FreeWith<av_parser_close>> parser_;
    CodecContextPtr parserContext_;
    int64_t group_ = 0;

    std::deque<Entry> queue_;
    bool hasEnded_ = false;
    size_t completeCount_ = 0; // of the queue's entries, from the front
    int heldBack_ = 0;
    int64_t usualDuration_ = 0;
    int64_t nextDts_ = 0;
    int64_t start_ = 0;
};

} // namespace zel2::ffmpeg
