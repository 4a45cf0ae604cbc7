#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "core/thread/KernelHandle.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/win32/system/Messages.h"
#include "win32/system/CWindowTimer.h"
#include "win32/system/MessageDispatch.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr UINT_PTR kTimerId = 17;

class CRecordingListener : public CObject,
                           public virtual CMessageWindow::IMessageListener,
                           public virtual CWindowTimer::ITimerListener {
public:
    CRecordingListener(std::vector<std::string>& events, std::string name) : events_(events), name_(std::move(name)) {}

    void onMessage(UINT message, WPARAM, LPARAM) override {
        events_.push_back(name_ + ":" + std::to_string(message));
        if (onEvent)
            onEvent();
    }
    void onTimer(CWindowTimer*) override {
        events_.push_back(name_ + ":tick");
        if (onEvent)
            onEvent();
    }

    std::function<void()> onEvent;

private:
    std::vector<std::string>& events_;
    const std::string name_;
};

bool isClassRegistered() {
    WNDCLASSEXW found = {};
    found.cbSize = sizeof found;
    return GetClassInfoExW(GetModuleHandleW(nullptr), messageWindowClassName, &found);
}

class WindowTimer : public testing::Test {
protected:
    ~WindowTimer() override { emptyQueue(); }

    P<CRecordingListener> listen(const std::string& name) {
        auto listener = createObject<CRecordingListener>(events, name);
        timer->addListener(listener.get());
        timer->addMessageListener(listener.get());
        listeners.push_back(listener);
        return listener;
    }

    int countTicks() const { return static_cast<int>(std::ranges::count(events, std::string("a:tick"))); }

    std::vector<std::string> events;
    std::vector<P<CRecordingListener>> listeners;
    P<CWindowTimer> timer = createObject<CWindowTimer>(nullptr, 0);
};

TEST_F(WindowTimer, ListenersHearMessagesNewestFirstAndWindowsAnswers) {
    const P<CMessageWindow> window = makeMessageWindow();
    const auto first = createObject<CRecordingListener>(events, "first");
    const auto second = createObject<CRecordingListener>(events, "second");
    window->addMessageListener(first.get());
    window->addMessageListener(second.get());

    SendMessageW(window->getHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"answered"));
    EXPECT_THAT(events, ElementsAre("second:12", "first:12"));
    wchar_t text[16] = {};
    GetWindowTextW(window->getHandle(), text, 16);
    EXPECT_EQ(std::wstring(text), L"answered");

    EXPECT_TRUE(window->removeMessageListener(second.get()));
    EXPECT_FALSE(window->removeMessageListener(second.get()));
    events.clear();
    ASSERT_TRUE(window->postMessage(WM_APP, 0, 0));
    pumpUntil([&] { return !events.empty(); });
    EXPECT_THAT(events, ElementsAre("first:32768"));
}

TEST_F(WindowTimer, IntervalsBelowOneAreRefusedAndChangeNothing) {
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->getInterval(), 0);
    timer->setInterval(50);
    EXPECT_EQ(timer->getInterval(), 50);
    EXPECT_FALSE(timer->isRunning());
    for (const int refused : {0, -5}) {
        EXPECT_THAT([&] { timer->setInterval(refused); },
                    throwsError<CInvalidArgError>(HasSubstr("window timer intervals have to be >=0")));
        EXPECT_EQ(timer->getInterval(), 50);
    }
    EXPECT_THROW(createObject<CWindowTimer>(nullptr, -1), CInvalidArgError);
}

TEST_F(WindowTimer, TicksGoToItsListenersNewestFirstAndNotToMessageListeners) {
    listen("a");
    listen("b");
    timer->start();
    EXPECT_TRUE(timer->isRunning());
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }));
    EXPECT_THAT(events, ElementsAre("b:tick", "a:tick"));

    // Running, it takes the new interval at once; stopped, it stays so.
    timer->setInterval(30);
    EXPECT_TRUE(timer->isRunning());
    timer->stop();
    timer->setInterval(40);
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(WindowTimer, TicksThatPiledUpComeAsOne) {
    listen("a");
    timer->setInterval(200);
    timer->start();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PostMessageW(timer->getHandle(), WM_TIMER, kTimerId, 0));
    Sleep(700);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    EXPECT_EQ(countTicks(), 1);
}

TEST_F(WindowTimer, SwallowsEveryTimerMessageButTicksOnlyForItsOwn) {
    listen("a");
    const HWND window = timer->getHandle();
    EXPECT_EQ(SendMessageW(window, WM_TIMER, kTimerId, 0), 0);
    timer->setInterval(10'000);
    timer->start();
    EXPECT_EQ(SendMessageW(window, WM_TIMER, kTimerId + 1, 0), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(SendMessageW(window, WM_TIMER, kTimerId, 0), 0);
    EXPECT_THAT(events, ElementsAre("a:tick"));
}

TEST_F(WindowTimer, StoppingDropsWaitingTicksButNotAWaitingQuit) {
    listen("a");
    ASSERT_TRUE(PostMessageW(timer->getHandle(), WM_TIMER, kTimerId, 0));
    PostQuitMessage(3);
    timer->stop();
    EXPECT_EQ(peekQuit(), 3);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, timer->getHandle(), WM_TIMER, WM_TIMER, PM_NOREMOVE) &&
                 message.message == WM_TIMER);
}

TEST_F(WindowTimer, OutlivesTheTickInWhichAListenerDropsTheLastReference) {
    class CProbedTimer : public CWindowTimer {
    public:
        explicit CProbedTimer(bool& destroyed) : CWindowTimer(nullptr, 10), destroyed_(destroyed) {}
        ~CProbedTimer() override { destroyed_ = true; }

    private:
        bool& destroyed_;
    };
    bool destroyed = false;
    timer = createObject<CProbedTimer>(destroyed);
    listen("older")->onEvent = [&] { events.push_back(destroyed ? "destroyed" : "alive"); };
    listen("newer")->onEvent = [&] { timer = nullptr; };
    const HWND window = timer->getHandle();
    timer->start();
    ASSERT_TRUE(pumpUntil([&] { return destroyed; }));
    EXPECT_THAT(events, ElementsAre("newer:tick", "older:tick", "alive"));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTimer, DiesWithTheWindowThatOwnsIt) {
    P<CMessageWindow> owner = makeMessageWindow();
    const auto owned = createObject<CWindowTimer>(owner->getHandle(), 20);
    owned->start();
    owner = nullptr;
    EXPECT_EQ(owned->getHandle(), nullptr);
    owned->start();
    EXPECT_FALSE(owned->isRunning());
}

class CDestructListener : public CObject, public virtual IObjectDestructListener {
public:
    CDestructListener(std::vector<std::string>& events, std::string name) : events_(events), name_(std::move(name)) {}

    void onObjectDestruct(IBase* object) override {
        auto* const window = dynamic_cast<CMessageWindow*>(object);
        events_.push_back(name_ + (window && IsWindow(window->getHandle()) ? ":whole" : ":gone"));
    }

private:
    std::vector<std::string>& events_;
    const std::string name_;
};

TEST_F(WindowTimer, DestructListenersHearOfTheEndNewestFirstWhileTheWindowIsWhole) {
    std::vector<std::string> events;
    const auto first = createObject<CDestructListener>(events, "first");
    const auto removed = createObject<CDestructListener>(events, "removed");
    const auto last = createObject<CDestructListener>(events, "last");
    P<CMessageWindow> window = makeMessageWindow();
    for (IObjectDestructListener* listener : {first.get(), removed.get(), last.get()})
        window->addDestructListener(listener);
    EXPECT_TRUE(window->removeDestructListener(removed.get()));
    EXPECT_FALSE(window->removeDestructListener(removed.get()));
    window = nullptr;
    EXPECT_THAT(events, ElementsAre("last:whole", "first:whole"));
}

TEST_F(WindowTimer, TheClassIsRegisteredWhileAWindowLives) {
    EXPECT_TRUE(isClassRegistered());
    const HWND window = timer->getHandle();
    timer = nullptr;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(isClassRegistered());
}

HWND WINAPI failToCreate(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
    return nullptr;
}

TEST_F(WindowTimer, AWindowThatWindowsRefusesThrowsAndLeavesNoClass) {
    timer = nullptr;
    const ImportHook hook(kTestProgram, "CreateWindowExW", failToCreate);
    EXPECT_THAT([] { makeMessageWindow(); }, throwsError<CError>("Error creating window."));
    EXPECT_FALSE(isClassRegistered());
}

TEST_F(WindowTimer, WhatAListenerThrowsReachesTheLibrarysDispatchAndNoFurther) {
    const P<CRecordingListener> listener = listen("a");
    listener->onEvent = [] { throw CParseError("from a listener"); };

    ASSERT_TRUE(timer->postMessage(WM_APP, 0, 0));
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, timer->getHandle(), WM_APP, WM_APP, PM_REMOVE));
    EXPECT_THAT([&] { dispatchRethrowing(message); }, throwsError<CParseError>("from a listener"));

    // Dispatched by the host's own loop, it goes to the debugger output.
    const DebugOutput debugOutput;
    EXPECT_EQ(SendMessageW(timer->getHandle(), WM_APP, 0, 0), 0);
    EXPECT_THAT(debugOutput.getText(), HasSubstr(L"from a listener"));
}

// As when the library is unloaded on another thread than the one that made the window.
TEST_F(WindowTimer, OneReleasedOnAnotherThreadLeavesWindowsProcedureToDestroyIt) {
    P<CMessageWindow> window;
    HWND handle = nullptr;
    bool windowsProcedure = false, destroyed = false;
    const KernelHandle made(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const KernelHandle released(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::thread owner([&] {
        window = makeMessageWindow();
        handle = window->getHandle();
        SetEvent(made.get());
        WaitForSingleObject(released.get(), INFINITE);
        windowsProcedure = GetWindowLongPtrW(handle, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&DefWindowProcW);
        destroyed = pumpUntil([&] { return !IsWindow(handle); });
    });
    WaitForSingleObject(made.get(), INFINITE);
    window = nullptr;
    SetEvent(released.get());
    owner.join();
    EXPECT_TRUE(windowsProcedure);
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace tavo::win32
