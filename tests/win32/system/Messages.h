#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/object/CObject.h"
#include "data/system/ISystem.h"

// Pumping messages as a host does, and workers, actions and listeners that record what happens to them.
namespace tavo {

inline constexpr int kPatience = 10'000;

// The host's own loop: dispatches until `done` answers true, or the time runs out. False then.
//
// It wakes for messages that wait already, not only for new ones: code that ran meanwhile may have peeked at the queue
// (a window timer does as it stops), and a plain wait then sleeps through a tick that is due.
inline bool pumpUntil(const std::function<bool()>& done, int milliseconds = kPatience) {
    const DWORD start = GetTickCount();
    while (!done()) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= static_cast<DWORD>(milliseconds))
            return false;
        MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds - spent, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (!done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

inline void pumpFor(int milliseconds) {
    pumpUntil([] { return false; }, milliseconds);
}

// Removes every message that waits, WM_QUIT included, without dispatching.
inline void emptyQueue() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// The exit code of a WM_QUIT that waits, which stays there; -1 when none does.
inline int peekQuit() {
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && message.message == WM_QUIT)
        return static_cast<int>(message.wParam);
    return -1;
}

// Posts a WM_QUIT with the code 99 to the thread that made it, should it live longer than kPatience, so that a loop
// that waits in vain returns.
class Rescue {
public:
    Rescue() {
        guard_ = std::thread([this, thread = GetCurrentThreadId()] {
            if (WaitForSingleObject(done_, kPatience) == WAIT_TIMEOUT) {
                rescued = true;
                PostThreadMessageW(thread, WM_QUIT, 99, 0);
            }
        });
    }
    Rescue(const Rescue&) = delete;
    ~Rescue() {
        SetEvent(done_);
        guard_.join();
        CloseHandle(done_);
    }

    std::atomic<bool> rescued = false;

private:
    const HANDLE done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread guard_;
};

class CTestWorker : public CObject, public virtual IWorker {
public:
    explicit CTestWorker(int interval = 0, std::function<void()> onWork = {})
        : interval(interval), onWork(std::move(onWork)) {}
    ~CTestWorker() override {
        if (onDestroy)
            onDestroy();
    }

    void work() override {
        ++runs;
        threadId = GetCurrentThreadId();
        if (onWork)
            onWork();
    }
    int64_t getLastWorkTime() const override { return 0; }
    int getInterval() const override { return interval; }
    void addManager(IWorkerManager* manager) override { managers.push_back(manager); }
    void removeManager(IWorkerManager* manager) override { std::erase(managers, manager); }

    int interval;
    std::function<void()> onWork;
    std::function<void()> onDestroy;
    int runs = 0;
    DWORD threadId = 0;
    std::vector<IWorkerManager*> managers;
};

class CTestAction : public CObject, public virtual IAction {
public:
    explicit CTestAction(std::function<void()> onRun) : onRun(std::move(onRun)) {}
    ~CTestAction() override {
        if (onDestroy)
            onDestroy();
    }
    void run() override { onRun(); }

    std::function<void()> onRun;
    std::function<void()> onDestroy;
};

class CTestListener : public CObject, public virtual IWorkLoopListener {
public:
    explicit CTestListener(std::function<void()> onIdle) : onIdle(std::move(onIdle)) {}
    ~CTestListener() override {
        if (onDestroy)
            onDestroy();
    }
    void onWorkLoopIdle() override { onIdle(); }

    std::function<void()> onIdle;
    std::function<void()> onDestroy;
};

} // namespace tavo
