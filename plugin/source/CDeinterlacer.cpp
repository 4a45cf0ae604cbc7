/*
 * Frames go straight to the callback until the first interlaced one, which builds a yadif graph;
 * from then on each is fed in and its output collected. The graph only returns pictures, so a
 * queue of the inputs runs alongside it, and each output is paired with the oldest entry to
 * recover its time. A change of shape drains the graph, and a failure empties the queue
 * unfiltered.
 */
#include "plugin/source/CDeinterlacer.h"

#include <cstdio>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace zel2::ffmpeg {
namespace {

constexpr int kThreadCount = 2;

bool hasSameShape(const AVFrame& left, const AVFrame& right) {
    return left.width == right.width && left.height == right.height && left.format == right.format;
}

} // namespace

void CDeinterlacer::push(const AVFrame& frame, double time) {
    if (graph_ && !hasSameShape(frame, *previous_))
        flush();
    // With progressive A at 0, then interlaced B at 1 and C at 2: A passes directly, B starts the
    // graph with A fed before it, A's output is dropped, C brings out B at time 1, and a flush
    // brings out C.
    if (!graph_ && frame.interlaced_frame && !failed_) {
        if (!buildGraph(frame))
            giveUp();
        else if (hasSameShape(frame, *previous_))
            feed(*previous_, std::nullopt);
    }
    // Once there is a graph, progressive frames go through it too, or they would overtake the one that it holds.
    if (graph_)
        feed(frame, time);
    else
        onFrame_(frame, time);
    remember(frame);
}

void CDeinterlacer::remember(const AVFrame& frame) {
    av_frame_unref(previous_.get());
    if (av_frame_ref(previous_.get(), &frame) < 0)
        throw std::bad_alloc();
}

void CDeinterlacer::flush() {
    if (graph_ && (av_buffersrc_write_frame(source_, nullptr) < 0 || !collect()))
        failed_ = true;
    // Whatever the drain did not return is still queued and goes out unfiltered below, so no timed
    // frame is lost.
    graph_.reset();
    while (!held_.empty())
        putOutOldest(nullptr);
}

// A failure is remembered even across this, so no new graph is tried.
void CDeinterlacer::reset() {
    graph_.reset();
    held_.clear();
    av_frame_unref(previous_.get());
}

bool CDeinterlacer::buildGraph(const AVFrame& frame) {
    graph_.reset(avfilter_graph_alloc());
    if (!graph_)
        return false;
    graph_->nb_threads = kThreadCount;
    const auto add = [&](AVFilterContext** filter, const char* type, const char* name, const char* arguments) {
        return avfilter_graph_create_filter(filter, avfilter_get_by_name(type), name, arguments, nullptr,
                                            graph_.get()) >= 0;
    };
    char shape[128];
    // The time base is nominal, since timestamps here merely count frames.
    std::snprintf(shape, sizeof shape, "video_size=%dx%d:pix_fmt=%d:time_base=1/25:pixel_aspect=1/1", frame.width,
                  frame.height, frame.format);
    // Allowing the sink only the input's pixel format keeps the output in the format that came in.
    const auto* const format = reinterpret_cast<const uint8_t*>(&frame.format);
    AVFilterContext* yadif = nullptr;
    return add(&source_, "buffer", "in", shape) &&
           add(&yadif, "yadif", "yadif", "mode=send_frame:parity=auto:deint=interlaced") &&
           add(&sink_, "buffersink", "out", nullptr) &&
           av_opt_set_bin(sink_, "pix_fmts", format, sizeof frame.format, AV_OPT_SEARCH_CHILDREN) >= 0 &&
           avfilter_link(source_, 0, yadif, 0) >= 0 && avfilter_link(yadif, 0, sink_, 0) >= 0 &&
           avfilter_graph_config(graph_.get(), nullptr) >= 0;
}

void CDeinterlacer::feed(const AVFrame& frame, std::optional<double> time) {
    held_.push_back({FramePtr(allocated(av_frame_clone(&frame))), time});
    AVFrame* const input = held_.back().frame.get();
    input->pts = frameNumber_++; // the filter calculates with it, and a damaged file's own may overflow
    if (av_buffersrc_write_frame(source_, input) < 0 || !collect())
        giveUp();
}

bool CDeinterlacer::collect() {
    const FramePtr filtered = makeFrame();
    int result;
    // An output with no queued input ends the loop with a result that counts as failure.
    while ((result = av_buffersink_get_frame(sink_, filtered.get())) >= 0 && !held_.empty()) {
        putOutOldest(filtered.get());
        av_frame_unref(filtered.get());
    }
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

void CDeinterlacer::giveUp() {
    failed_ = true;
    // Without a graph, flush skips draining and only empties the queue.
    graph_.reset();
    flush();
}

void CDeinterlacer::putOutOldest(const AVFrame* filtered) {
    const HeldFrame oldest = std::move(held_.front());
    held_.pop_front();
    if (oldest.time)
        onFrame_(filtered ? *filtered : *oldest.frame, *oldest.time);
}

} // namespace zel2::ffmpeg
