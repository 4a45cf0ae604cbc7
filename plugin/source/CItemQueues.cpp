/*
 * Passes decoded items from the engine to the host. step() is where decoding happens: it notes
 * under the monitor what each track needs, runs the engine with the monitor free, then moves the
 * output into the queues. With threading, a filler thread repeats it until the engine has nothing
 * to do, then sleeps until wakeFiller(); otherwise awaitItem() calls it on the host's thread.
 * take() and peekTime() wait until their queue has an item, has ended or the engine has failed.
 * seek() holds the decoder lock throughout, so no step can add items from the old place.
 */
#include "plugin/source/CItemQueues.h"

#include <algorithm>

#include "core/log/DebugOutput.h"
#include "core/object/CObject.h"

namespace zel2::ffmpeg {
namespace {

constexpr size_t kThreadedCapacity = 10;
// What is kept of a track that the host neglects while it reads the other.
constexpr size_t kQueueLimit = 100;
// A wait that lasts longer is mentioned to the debugger.
constexpr DWORD kPatienceMilliseconds = 10;
constexpr PerTrack<const wchar_t*> kWaitingTexts = {L"waiting for video\n", L"waiting for audio\n"};

} // namespace

class CItemQueues::CBufferFillerThread : public CObject {
public:
    explicit CBufferFillerThread(CItemQueues& queues) : queues_(queues) {}

    void run() { queues_.fill(); }

private:
    CItemQueues& queues_; // which join the thread before they go
};

CItemQueues::CItemQueues(std::unique_ptr<CDecodingEngine> engine, bool threaded, const PerTrack<double>& targets)
    : engine_(std::move(engine)), capacity_(threaded ? kThreadedCapacity : 0) {
    ItemList dropped;
    collectOutput(dropped);
    // Targets of 0 match the fresh positions, so the engine, still at the file's beginning, is
    // spared a seek.
    if (!standsAt(targets))
        seek(targets);
    if (threaded) {
        const P<CBufferFillerThread> filler = createObject<CBufferFillerThread>(*this);
        filler_ = getThreadManager()->createThread(ThreadRoutine(filler.get(), &CBufferFillerThread::run, true));
    }
}

CItemQueues::~CItemQueues() {
    if (!filler_)
        return;
    {
        const std::lock_guard lock(monitor_);
        stopping_ = true;
        wakeFiller();
    }
    // The monitor must be free here, because the filler needs it to see stopping_.
    filler_->join(IThread::kNoTimeLimit);
}

std::optional<Item> CItemQueues::take(TrackKind kind) {
    std::unique_lock lock(monitor_);
    if (!awaitItem(kind, lock))
        return std::nullopt;
    Queue& queue = queues_[kind];
    Item item = std::move(queue.items.front());
    queue.items.pop_front();
    queue.position = item.time;
    // The position alone does not show this: after the first picture at 0 it still equals a target
    // of 0, and a seek back there would be skipped.
    moved_ = true;
    wakeFiller();
    return item;
}

std::optional<double> CItemQueues::peekTime(TrackKind kind) {
    std::unique_lock lock(monitor_);
    return awaitItem(kind, lock) ? std::optional(queues_[kind].items.front().time) : std::nullopt;
}

bool CItemQueues::awaitItem(TrackKind kind, std::unique_lock<CMonitor>& lock) {
    Queue& queue = queues_[kind];
    while (queue.items.empty() && !queue.ended) {
        if (failure_)
            std::rethrow_exception(failure_);
        ++queue.waiters;
        if (!filler_) {
            // step() locks the decoder first and then the monitor, which is not recursive.
            lock.unlock();
            step();
            lock.lock();
        } else {
            wakeFiller();
            if (!monitor_.wait(kPatienceMilliseconds))
                debugOutput(kWaitingTexts[kind]);
        }
        --queue.waiters;
    }
    return !queue.items.empty();
}

bool CItemQueues::isAwaited(TrackKind kind) const {
    const Queue& queue = queues_[kind];
    return queue.waiters > 0 && queue.items.empty() && !queue.ended;
}

void CItemQueues::wakeFiller() {
    // Set even while the filler is busy: fill() looks at it before it sleeps, so a demand made
    // during a step is not lost.
    demandChanged_ = true;
    if (std::exchange(fillerIsIdle_, false))
        monitor_.notify();
}

// Never throws. False when there is nothing to do until the host acts.
bool CItemQueues::step() {
    ItemList dropped; // outlives the locks, because releasing an item calls the host
    const CMutexLock decoding(decoderLock_);
    PerTrack<CDecodingEngine::Demand> demands;
    {
        const std::lock_guard lock(monitor_);
        // Cleared together with the reading of the demands, so a later change sets it again.
        demandChanged_ = false;
        if (failure_ || stopping_)
            return false;
        for (const TrackKind kind : kTrackKinds) {
            const Queue& queue = queues_[kind];
            demands[kind] = {isAwaited(kind), queue.items.size() < capacity_, queue.position, queue.decoded};
        }
    }

    bool worked = false;
    std::exception_ptr failure;
    try {
        worked = engine_->step(demands);
    } catch (...) {
        failure = std::current_exception();
    }

    bool awaited;
    {
        const std::lock_guard lock(monitor_);
        // Comes before collectOutput(), which does not count an existing track as ended after a
        // failure.
        failure_ = failure;
        collectOutput(dropped);
        // The host's threads are woken only when one of them can go on: its item is there, its
        // track has ended, or the engine has failed.
        awaited = std::ranges::any_of(
            kTrackKinds, [&](TrackKind kind) { return queues_[kind].waiters > 0 && (failure || !isAwaited(kind)); });
    }
    if (awaited)
        monitor_.notify();
    return worked;
}

// Needs the decoder lock too.
void CItemQueues::collectOutput(ItemList& dropped) {
    for (const TrackKind kind : kTrackKinds) {
        Queue& queue = queues_[kind];
        CTrack* const track = engine_->getTrack(kind);
        queue.exists = track != nullptr;
        queue.ended = !track || (track->hasEnded() && !failure_);
        if (!track)
            continue;
        // When the host waits for audio while 100 pictures lie untouched, further pictures are
        // dropped; otherwise their queue would grow until the audio is found.
        const bool mayDrop = isAwaited(otherThan(kind));
        for (ItemList& output = track->getOutput(); !output.empty();) {
            queue.decoded = output.front().time;
            ItemList& destination = mayDrop && queue.items.size() >= kQueueLimit ? dropped : queue.items;
            destination.splice(destination.end(), output, output.begin());
        }
    }
    // With items missing, standsAt() must be false, so that a seek to the same target decodes them
    // again.
    moved_ |= !dropped.empty();
}

void CItemQueues::fill() {
    for (;;) {
        while (step()) {
        }
        const std::lock_guard lock(monitor_);
        if (queues_[kAudio].items.size() > capacity_ * 3 / 2 && queues_[kVideo].items.size() > capacity_ / 2)
            debugOutput(L"filled up queue....\n");
        while (!demandChanged_ && !stopping_) {
            fillerIsIdle_ = true;
            monitor_.wait();
        }
        if (stopping_)
            return;
    }
}

void CItemQueues::seek(const PerTrack<double>& targets) {
    ItemList dropped;
    const CMutexLock decoding(decoderLock_);
    {
        const std::lock_guard lock(monitor_);
        for (Queue& queue : queues_)
            dropped.splice(dropped.end(), queue.items);
    }
    dropped.clear();

    std::exception_ptr failure;
    try {
        engine_->seek(targets);
    } catch (...) {
        failure = std::current_exception();
    }

    const std::lock_guard lock(monitor_);
    failure_ = failure;
    moved_ = false;
    for (const TrackKind kind : kTrackKinds)
        queues_[kind].position = queues_[kind].decoded = targets[kind];
    collectOutput(dropped);
    wakeFiller();
    // Thrown last, once the queues are in order. failure_ stays, so a take that finds its queue
    // empty and not ended throws it too.
    if (failure)
        std::rethrow_exception(failure);
}

bool CItemQueues::standsAt(const PerTrack<double>& targets) const {
    const std::lock_guard lock(monitor_);
    return !moved_ && !failure_ &&
           std::ranges::all_of(kTrackKinds, [&](TrackKind kind) { return queues_[kind].position == targets[kind]; });
}

bool CItemQueues::isFinished(TrackKind kind) const {
    const std::lock_guard lock(monitor_);
    const Queue& queue = queues_[kind];
    return queue.exists && queue.ended && queue.items.empty();
}

int CItemQueues::getFillPercentage() const {
    constexpr size_t kFull = 100;
    const std::lock_guard lock(monitor_);
    size_t percentage = kFull;
    // A host may wait for 100 before it reads, so that is also the answer when the filler can do no more.
    for (const Queue& queue : queues_) {
        // Five pictures and ten audio items, with a capacity of 10, give 50. Without a filler the
        // capacity is 0, and this test keeps it from being a divisor.
        if (filler_ && !fillerIsIdle_ && !queue.ended)
            percentage = std::min(percentage, queue.items.size() * kFull / capacity_);
    }
    return static_cast<int>(percentage);
}

} // namespace zel2::ffmpeg
