#include "core/error/Errors.h"
#include "win32/system/CSystem.h"
#include "win32/system/ListenerWalk.h"
#include "win32/system/MessageDispatch.h"

namespace tavo::win32 {

void CSystem::runMessageLoop() {
    const CMutexLock locked(lock_);
    while (!quitting_) {
        const bool poll = idleCallbacks_ || !workLoopListeners_.isEmpty();
        const CUnlocked unlocked(*lock_);
        if (poll) {
            if (peekMessageStep(false) != Peeked::kNothing)
                continue;
            const CMutexLock relocked(lock_);
            runIdleCallbacks();
            tellWorkLoopListeners();
            // A window that is disabled would bring no message to wake the wait.
            if (quitting_)
                break;
        }
        getMessageStep();
    }
}

void CSystem::processNextMessage() {
    getMessageStep();
}

void CSystem::queueAction(IAction* action) {
    if (!action)
        throw CInvalidArgError("the action is null", "queueAction", this);
    const CMutexLock locked(lock_);
    actionQueue_.emplace_back(action);
}

IdleCallbackNode** CSystem::getIdleCallbackList() {
    return &idleCallbacks_;
}

void CSystem::addWorkLoopListener(IWorkLoopListener* listener) {
    workLoopListeners_.add(listener);
}

void CSystem::addOwnedWorkLoopListener(IWorkLoopListener* listener) {
    workLoopListeners_.addStrong(listener);
}

bool CSystem::removeWorkLoopListener(IWorkLoopListener* listener) {
    return workLoopListeners_.remove(listener);
}

bool CSystem::dispatchMessage(MSG* message) {
    return callUntilTrue(messageHandlers_, WalkOrder::kNewestFirst,
                         [message](IWin32SystemMessageHandler& handler) { return handler.handleMessage(message); });
}

void CSystem::addMessageHandler(IWin32SystemMessageHandler* handler) {
    messageHandlers_.add(handler);
}

bool CSystem::removeMessageHandler(IWin32SystemMessageHandler* handler) {
    return messageHandlers_.remove(handler);
}

void CSystem::work() {
    // Under a loop of the host's, the host must see the WM_QUIT that the tick takes.
    const bool underOwnLoop = CDispatchScope::isActive();
    const CMutexLock locked(lock_);
    stampWorkTime();
    runWorkers([this](IWorker& worker) {
        const CUnlocked unlocked(*lock_);
        worker.work();
    });

    int handled = 0;
    {
        const CUnlocked unlocked(*lock_);
        for (Peeked peeked; (peeked = peekMessageStep(!underOwnLoop)) != Peeked::kNothing;) {
            ++handled;
            // Taken again at once otherwise.
            if (peeked == Peeked::kQuit)
                break;
        }
    }
    stampWorkTime();

    while (!actionQueue_.empty()) {
        const P<IAction> action = std::move(actionQueue_.front());
        actionQueue_.pop_front();
        const CUnlocked unlocked(*lock_);
        action->run();
        ++handled;
    }
    if (handled > 0)
        runIdleCallbacks();
}

void CSystem::getMessageStep() {
    MSG message;
    const BOOL result = GetMessageW(&message, nullptr, 0, 0);
    if (result == -1)
        return;
    if (dispatchMessage(&message))
        return;
    dispatchRethrowing(message);
    if (result == 0)
        quit();
}

CSystem::Peeked CSystem::peekMessageStep(bool repostQuit) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return Peeked::kNothing;
    const bool isQuit = message.message == WM_QUIT;
    if (isQuit) {
        quit();
        if (repostQuit)
            postQuitAgain(message);
    }
    if (!dispatchMessage(&message))
        dispatchRethrowing(message);
    return isQuit ? Peeked::kQuit : Peeked::kMessage;
}

// A callback may unlink and delete its own node.
void CSystem::runIdleCallbacks() {
    for (IdleCallbackNode* node = idleCallbacks_; node;) {
        IdleCallbackNode* const next = node->next;
        if (node->callback)
            node->callback(node->userData);
        node = next;
    }
}

void CSystem::tellWorkLoopListeners() {
    callUntilTrue(workLoopListeners_, WalkOrder::kOldestFirst, [](IWorkLoopListener& listener) {
        listener.onWorkLoopIdle();
        return false;
    });
}

} // namespace tavo::win32
