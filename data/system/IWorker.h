#pragma once

#include <cstdint>

#include "core/object/IBase.h"

namespace tavo {

class IWorkerManager;

// Something that wants to be called again and again, as often as its interval says. A manager calls it on the
// thread that drives the manager; the system object, the root manager, drives its workers on its own thread.
class IWorker : public virtual IBase {
public:
    // One pass of work. An exception ends the manager's pass and reaches whoever drove it.
    virtual void work() = 0;
    // Milliseconds since 1900-01-01 00:00 UTC at the start of the last pass; 0 before the first.
    virtual int64_t getLastWorkTime() const = 0;
    // Milliseconds between passes; 0 asks for no particular interval. A worker whose interval changes tells its
    // managers through IWorkerManager::workerIntervalChanged().
    virtual int getInterval() const = 0;
    // Told by a manager when it starts and stops driving this worker. The worker holds no reference to it.
    virtual void addManager(IWorkerManager* manager) = 0;
    virtual void removeManager(IWorkerManager* manager) = 0;
};

// Drives a list of workers: each of its passes runs every one of them, the newest first. Its interval is the greatest
// common divisor of theirs, and a manager is itself a worker, so managers nest.
class IWorkerManager : public virtual IWorker {
public:
    // The manager holds no reference: remove the worker before it dies.
    virtual void addWorker(IWorker* worker) = 0;
    // The manager holds a reference until the worker is removed or the manager dies.
    virtual void addOwnedWorker(IWorker* worker) = 0;
    // Removes the worker's first entry; nothing when it has none.
    virtual void removeWorker(IWorker* worker) = 0;
    virtual void workerIntervalChanged(IWorker* worker) = 0;
};

// Told by the system object's message loop each time the thread's queue has run empty.
class IWorkLoopListener : public virtual IBase {
public:
    virtual void onWorkLoopIdle() = 0;
};

} // namespace tavo
