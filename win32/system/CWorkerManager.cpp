/*
 * Keeps a list of workers, runs them on each pass and boils their intervals down to one. Workers
 * and managers know each other, so adding and removing update both sides. Each such change
 * recomputes the interval and reports it to the parent managers, through which it can climb a
 * chain of nested managers.
 */
#include "win32/system/CWorkerManager.h"

#include <numeric>

#include "core/error/Errors.h"
#include "data/system/ITimeManager.h"
#include "win32/system/MessageDispatch.h"

namespace tavo {
namespace {

// A worker that asks for a negative interval gets the shortest.
int getCommonInterval(int a, int b) {
    return a > 0 && b > 0 ? std::gcd(a, b) : 1;
}

} // namespace

CWorkerManager::~CWorkerManager() {
    for (int i = workers_.getCount() - 1; i >= 0; --i) {
        // A worker may take others off the list while it is told, so the index is checked again.
        if (i >= workers_.getCount())
            continue;
        try {
            if (const P<IWorker> worker = workers_.getAt(i).get())
                worker->removeManager(this);
        } catch (...) {
            // An exception that left the destructor would end the process.
            win32::reportLostException(L"A worker threw as its manager died");
        }
    }
    interval_ = 0;
}

void CWorkerManager::addWorker(IWorker* worker) {
    add(worker, false);
}

void CWorkerManager::addOwnedWorker(IWorker* worker) {
    add(worker, true);
}

void CWorkerManager::add(IWorker* worker, bool owned) {
    if (!worker)
        throw CInvalidArgError("the worker is null", owned ? "addOwnedWorker" : "addWorker", this);
    if (owned)
        workers_.addStrong(worker);
    else
        workers_.add(worker);
    recomputeInterval();
    worker->addManager(this);
}

void CWorkerManager::removeWorker(IWorker* worker) {
    if (!worker)
        return;
    // Should this throw, the worker is still on the list.
    worker->removeManager(this);
    workers_.remove(worker);
    recomputeInterval();
}

void CWorkerManager::workerIntervalChanged(IWorker*) {
    recomputeInterval();
}

void CWorkerManager::work() {
    stampWorkTime();
    runWorkers([](IWorker& worker) { worker.work(); });
}

void CWorkerManager::addManager(IWorkerManager* manager) {
    parentManagers_.add(manager);
}

void CWorkerManager::removeManager(IWorkerManager* manager) {
    parentManagers_.remove(manager);
}

void CWorkerManager::removeAllWorkers() noexcept {
    while (const P<IWorker> worker = workers_.isEmpty() ? nullptr : workers_.getAt(0).get()) {
        try {
            removeWorker(worker.get());
        } catch (...) {
            win32::reportLostException(L"A worker threw as its manager let it go");
            // Without this the same worker would stay first and the loop would never end.
            workers_.remove(worker.get());
        }
    }
}

void CWorkerManager::recomputeInterval() {
    interval_ = 0;
    const int count = workers_.getCount();
    // The count is read again because getInterval() is foreign code that may shorten the list.
    for (int i = 0; i < count && i < workers_.getCount(); ++i) {
        const P<IWorker> worker = workers_.getAt(i).get();
        const int wanted = worker ? worker->getInterval() : 0;
        if (wanted == 0)
            continue;
        // 100 and 250 give 50. Workers that want 0 were skipped and have no say.
        interval_ = interval_ == 0 ? wanted : getCommonInterval(wanted, interval_);
        // Nothing divides further than 1. This also catches a lone negative interval, which never
        // went through getCommonInterval().
        if (interval_ <= 1) {
            interval_ = 1;
            break;
        }
    }
    parentManagers_.notify([this](IWorkerManager& manager) { manager.workerIntervalChanged(this); });
}

void CWorkerManager::stampWorkTime() {
    lastWorkTime_ = getTimeManager()->getCurrentTimeMillis();
}

void CWorkerManager::runWorkers(const std::function<void(IWorker&)>& run) {
    workers_.notify(run);
}

} // namespace tavo
