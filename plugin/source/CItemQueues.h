#pragma once

#include <exception>
#include <mutex>

#include "core/thread/IMutex.h"
#include "core/thread/IThreadManager.h"
#include "plugin/source/CDecodingEngine.h"
#include "plugin/source/CMonitor.h"

namespace zel2::ffmpeg {

// The decoded items that wait for the host, and all of a source's threading. The engine runs either on a filler thread
// that keeps the queues at their capacity, or inside the calls that find a queue empty.
//
// The decoder lock guards the engine, and the monitor all the rest. The decoder lock is taken first.
class CItemQueues {
public:
    // The engine stands at the file's beginning; the items begin at the targets.
    CItemQueues(std::unique_ptr<CDecodingEngine> engine, bool threaded, const PerTrack<double>& targets);
    CItemQueues(const CItemQueues&) = delete;
    ~CItemQueues();

    // Both wait for an item, and give nothing at the track's end. Once the queue has run empty they throw what made
    // the engine fail, until the next seek.
    std::optional<Item> take(TrackKind kind);
    std::optional<double> peekTime(TrackKind kind);

    void seek(const PerTrack<double>& targets);
    // True when nothing has left the queues since they began at these targets.
    bool standsAt(const PerTrack<double>& targets) const;

    // The track exists, and its last item has been taken.
    bool isFinished(TrackKind kind) const;
    int getFillPercentage() const;

private:
    class CBufferFillerThread;

    struct Queue {
        ItemList items;
        bool exists = false;
        bool ended = false;
        int waiters = 0;
        double position = 0;
        double decoded = 0;
    };

    // These need the monitor.
    bool awaitItem(TrackKind kind, std::unique_lock<CMonitor>& lock);
    bool isAwaited(TrackKind kind) const;
    void collectOutput(ItemList& dropped);
    void wakeFiller();

    bool step();
    void fill();

    const P<IMutex> decoderLock_ = createMutex();
    const std::unique_ptr<CDecodingEngine> engine_;
    const size_t capacity_;

    mutable CMonitor monitor_;
    PerTrack<Queue> queues_;
    std::exception_ptr failure_;
    bool moved_ = false;
    bool fillerIsIdle_ = false;
    bool demandChanged_ = false;
    bool stopping_ = false;

    P<IThread> filler_;
};

} // namespace zel2::ffmpeg
