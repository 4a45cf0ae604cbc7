#pragma once

#include <functional>

#include "core/object/TFrailArray.h"
#include "data/system/IWorker.h"

namespace tavo {

// Runs its workers on each of its own passes and keeps the interval that suits them all. It takes no lock: call it on
// one thread, the one that drives it.
class CWorkerManager : public CObject, public virtual IWorkerManager {
public:
    // Tells the remaining workers that it drives them no more.
    ~CWorkerManager() override;

    // Throw CInvalidArgError for null.
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void workerIntervalChanged(IWorker* worker) override;

    // Every worker, the newest first. One that a worker removes before its turn does not run.
    void work() override;
    int64_t getLastWorkTime() const override { return lastWorkTime_; }
    // The greatest common divisor of the workers' intervals that are not 0, at least 1; 0 when there are none.
    int getInterval() const override { return interval_; }
    void addManager(IWorkerManager* manager) override;
    void removeManager(IWorkerManager* manager) override;

protected:
    // Tells the managers that drive this one when the interval is computed.
    virtual void recomputeInterval();

    void stampWorkTime();
    void runWorkers(const std::function<void(IWorker&)>& run);
    // As removeWorker() for each, the oldest first; what they throw goes to the debugger output.
    void removeAllWorkers() noexcept;

private:
    void add(IWorker* worker, bool owned);

    TFrailArray<IWorker> workers_;
    int interval_ = 0;
    int64_t lastWorkTime_ = 0;
    TFrailArray<IWorkerManager> parentManagers_;
};

} // namespace tavo
