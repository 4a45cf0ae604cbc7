#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "plugin/ffmpeg/FFmpeg.h"

namespace zel2::ffmpeg {

// Puts out every frame that goes in, in order, the interlaced ones filtered with yadif. That looks at both neighbours
// of a frame, and so runs one frame behind. Should the filter fail, frames pass unchanged from then on.
class CDeinterlacer {
public:
    using OnFrame = std::function<void(const AVFrame&, double time)>;

    explicit CDeinterlacer(OnFrame onFrame) : onFrame_(std::move(onFrame)) {}

    void push(const AVFrame& frame, double time);
    // For a frame that is wanted only as the neighbour of the next.
    void remember(const AVFrame& frame);
    // Puts out the frame that is held back.
    void flush();
    // Drops it.
    void reset();

private:
    struct HeldFrame {
        FramePtr frame;
        std::optional<double> time; // none for a mere neighbour
    };

    bool buildGraph(const AVFrame& frame);
    void feed(const AVFrame& frame, std::optional<double> time);
    bool collect();
    void giveUp();
    void putOutOldest(const AVFrame* filtered);

    const OnFrame onFrame_;
    std::unique_ptr<AVFilterGraph, FreeWith<avfilter_graph_free>> graph_;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    std::deque<HeldFrame> held_; // the frames inside the graph, as they went in
    FramePtr previous_ = makeFrame();
    int64_t frameNumber_ = 0;
    bool failed_ = false;
};

} // namespace zel2::ffmpeg
