#pragma once

#include <cstdint>
#include <functional>

#include "core/object/P.h"
#include "core/object/PFrail.h"

namespace tavo {

// What a thread runs: a member function without arguments, whose result is ignored.
struct ThreadRoutine {
    // When `strong`, the IThread holds the object for as long as it lives, so an object that keeps its own thread must
    // drop it to be freed. Otherwise the object must outlive the call.
    template <class T, std::invocable<T*> Function>
    ThreadRoutine(T* object, Function function, bool strong)
        : keepAlive(object, strong), call([=] { std::invoke(function, object); }) {}

    PFrail<IBase> keepAlive;
    std::function<void()> call;
};

// A thread runs until its routine returns, whether or not anyone keeps this object. An exception that leaves the
// routine is written to the debugger output.
class IThread : public virtual IBase {
public:
    static constexpr int kNoTimeLimit = 0;

    enum Priority { kIdle, kLowest, kBelowNormal, kNormal, kAboveNormal, kHighest, kTimeCritical };

    // Waits until the thread has ended, after which its module may be unloaded; so never call it while Windows loads
    // or unloads a module. Throws CError when the time runs out; a negative time is no limit either.
    // A thread cannot wait for itself: it gets false at once.
    virtual bool join(int milliseconds) = 0;
    // Any level that is no Priority means kNormal. Throws CError when Windows refuses.
    virtual void setPriority(int level) = 0;
};

// Safe on any thread.
class IThreadManager : public virtual IBase {
public:
    // The thread is already running.
    virtual P<IThread> createThread(const ThreadRoutine& routine) = 0;
    // Gives up the rest of the time slice, or with `pause` a millisecond.
    virtual void yield(bool pause) = 0;
    virtual void sleep(int milliseconds) = 0;
    virtual uint64_t getCurrentThreadId() const = 0;
    // The main thread is the oldest that the process had when this was first asked.
    virtual bool isMainThread() const = 0;
};

P<IThreadManager> createThreadManager();
P<IThreadManager>& getThreadManager();

} // namespace tavo
