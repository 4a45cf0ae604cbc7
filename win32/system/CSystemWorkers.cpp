#include <utility>

#include "win32/system/CSystem.h"

namespace tavo::win32 {
namespace {

// Workers that ask for nothing in particular still want their actions and messages seen to.
constexpr int kDefaultTimerInterval = 100;
// A shorter period would keep the thread busy dispatching.
constexpr int kShortestTimerInterval = 20;

} // namespace

int toTimerInterval(int workerInterval) {
    if (workerInterval == 0)
        return kDefaultTimerInterval;
    return workerInterval < kShortestTimerInterval ? kShortestTimerInterval : workerInterval;
}

void CSystem::addWorker(IWorker* worker) {
    const CMutexLock locked(lock_);
    CWorkerManager::addWorker(worker);
}

void CSystem::addOwnedWorker(IWorker* worker) {
    const CMutexLock locked(lock_);
    CWorkerManager::addOwnedWorker(worker);
}

void CSystem::removeWorker(IWorker* worker) {
    const CMutexLock locked(lock_);
    CWorkerManager::removeWorker(worker);
}

void CSystem::workerIntervalChanged(IWorker*) {
    const CMutexLock locked(lock_);
    recomputeInterval();
    if (windowTimer_)
        windowTimer_->setInterval(toTimerInterval(getInterval()));
}

void CSystem::setMessageWindowEnabled(bool enabled) {
    const CMutexLock locked(lock_);
    destroyWindows();
    if (enabled)
        createWindows();
}

int CSystem::getTimerInterval() const {
    const CMutexLock locked(lock_);
    return windowTimer_ ? windowTimer_->getInterval() : 0;
}

void CSystem::onTimer(CWindowTimer*) {
    work();
}

// Both windows or neither.
void CSystem::createWindows() {
    P<CMessageWindow> messageWindow = makeMessageWindow();
    P<CWindowTimer> windowTimer = createObject<CWindowTimer>(messageWindow->getHandle(), 0);
    windowTimer->addListener(this);
    windowTimer->setInterval(toTimerInterval(getInterval()));
    windowTimer->start();
    messageWindow_ = std::move(messageWindow);
    windowTimer_ = std::move(windowTimer);
}

// The timer's window is owned by the message window, so it goes first.
void CSystem::destroyWindows() {
    if (windowTimer_) {
        windowTimer_->stop();
        windowTimer_->removeListener(this);
        windowTimer_ = nullptr;
    }
    messageWindow_ = nullptr;
}

} // namespace tavo::win32
