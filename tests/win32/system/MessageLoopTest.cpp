#include <windows.h>

#include <string>
#include <vector>

#include "data/system/ITimeManager.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/Matchers.h"
#include "tests/support/Probe.h"
#include "tests/win32/system/Messages.h"
#include "win32/system/CSystem.h"

namespace tavo::win32 {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

class CTestHandler : public CObject, public virtual IWin32SystemMessageHandler {
public:
    CTestHandler(std::vector<std::string>& events, std::string name, bool consume)
        : events_(events), name_(std::move(name)), consume_(consume) {}

    bool handleMessage(tagMSG* message) override {
        if (message->message == WM_APP)
            events_.push_back(name_);
        return consume_ && message->message == WM_APP;
    }

private:
    std::vector<std::string>& events_;
    const std::string name_;
    const bool consume_;
};

// An idle callback that records its name, and may unlink and delete its own node.
struct IdleRecord {
    std::vector<std::string>* events;
    std::string name;
    IdleCallbackNode** list = nullptr;
    IdleCallbackNode* node = nullptr;

    static void call(void* data) {
        auto* const record = static_cast<IdleRecord*>(data);
        record->events->push_back(record->name);
        if (record->list) {
            *record->list = record->node->next;
            delete record->node;
        }
    }
};

class MessageLoop : public testing::Test {
protected:
    ~MessageLoop() override {
        system = nullptr;
        emptyQueue();
    }

    // The library's loop, step by step.
    bool runUntil(const std::function<bool()>& done) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > kPatience)
                return false;
            system->processNextMessage();
        }
        return true;
    }

    IdleCallbackNode* linkIdle(IdleRecord& record, IBase* owner = nullptr) {
        auto* const node = new IdleCallbackNode{PFrail<IBase>(owner, true), &IdleRecord::call, &record, nullptr};
        IdleCallbackNode** last = system->getIdleCallbackList();
        while (*last)
            last = &(*last)->next;
        return *last = node;
    }

    P<CTestWorker> addWorker(std::function<void()> onWork) {
        auto worker = createObject<CTestWorker>(0, std::move(onWork));
        system->addOwnedWorker(worker.get());
        return worker;
    }

    void queue(std::function<void()> run) { system->queueAction(createObject<CTestAction>(std::move(run)).get()); }

    void postToThread() { ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0)); }

    std::vector<std::string> events;
    P<CSystem> system = createObject<CSystem>();
};

TEST_F(MessageLoop, ActionsRunOnALaterTickInTheOrderQueuedOnTheSystemsThread) {
    int ticks = 0;
    addWorker([&] { ++ticks; });
    std::vector<int> ranOnTick;
    std::vector<DWORD> threads;
    const auto record = [&](const std::string& name) {
        events.push_back(name);
        ranOnTick.push_back(ticks);
        threads.push_back(GetCurrentThreadId());
    };
    queue([&] { record("1"); });
    queue([&] {
        record("2");
        queue([&] { record("4"); });
    });
    std::thread([&] { queue([&] { record("3"); }); }).join();
    EXPECT_TRUE(events.empty());

    ASSERT_TRUE(runUntil([&] { return events.size() == 4; }));
    EXPECT_THAT(events, ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(ranOnTick, Each(ranOnTick.front()));
    EXPECT_THAT(threads, Each(GetCurrentThreadId()));
}

TEST_F(MessageLoop, TicksRunTheWorkersNewestFirstAndStampTheirTime) {
    EXPECT_EQ(system->getLastWorkTime(), 0);
    const P<CTestWorker> a = addWorker([&] { events.push_back("a"); });
    const P<CTestWorker> b = addWorker([&] { events.push_back("b"); });
    const int64_t before = getTimeManager()->getCurrentTimeMillis();
    ASSERT_TRUE(runUntil([&] { return events.size() >= 4; }));
    EXPECT_THAT(std::vector(events.begin(), events.begin() + 4), ElementsAre("b", "a", "b", "a"));
    EXPECT_GE(system->getLastWorkTime(), before);
    EXPECT_EQ(a->threadId, GetCurrentThreadId());

    const int64_t stamped = system->getLastWorkTime();
    Sleep(20);
    system->work();
    EXPECT_GT(system->getLastWorkTime(), stamped);
}

TEST_F(MessageLoop, TheTimersPeriodFollowsTheWorkersWhenTheyReportAChange) {
    const struct {
        std::vector<int> intervals;
        int period;
    } cases[] = {{{}, 100}, {{0}, 100}, {{300, 450}, 150}, {{7, 5}, 20}, {{19}, 20}, {{1000}, 1000}};
    for (const auto& [intervals, period] : cases) {
        std::vector<P<CTestWorker>> workers;
        for (const int interval : intervals) {
            workers.push_back(createObject<CTestWorker>(interval));
            system->addWorker(workers.back().get());
        }
        EXPECT_EQ(system->getTimerInterval(), 100) << "adding alone changes nothing";
        system->workerIntervalChanged(nullptr);
        EXPECT_EQ(system->getTimerInterval(), period) << testing::PrintToString(intervals);
        for (const P<CTestWorker>& worker : workers)
            system->removeWorker(worker.get());
        system->workerIntervalChanged(nullptr);
    }
}

TEST_F(MessageLoop, AWorkerMayDisableTheWindowDuringATickAndTheIntervalWaitsForItsReturn) {
    const P<CTestWorker> worker = addWorker([&] { system->setMessageWindowEnabled(false); });
    ASSERT_TRUE(runUntil([&] { return worker->runs == 1; }));
    EXPECT_EQ(system->getTimerInterval(), 0);
    pumpFor(300);
    EXPECT_EQ(worker->runs, 1);

    worker->interval = 250;
    system->workerIntervalChanged(worker.get());
    worker->onWork = {};
    system->setMessageWindowEnabled(true);
    EXPECT_EQ(system->getTimerInterval(), 250);
    ASSERT_TRUE(runUntil([&] { return worker->runs == 2; }));
}

TEST_F(MessageLoop, TheLoopRunsIdleCallbacksThenListenersEachTimeTheQueueRunsEmpty) {
    // Without its window the system posts nothing on quit, so the loop must look before it waits.
    system->setMessageWindowEnabled(false);
    const auto handler = createObject<CTestHandler>(events, "message", false);
    system->addMessageHandler(handler.get());
    IdleRecord idle{&events, "idle"};
    linkIdle(idle);
    int rounds = 0;
    const auto first = createObject<CTestListener>([&] { events.push_back("first"); });
    const auto second = createObject<CTestListener>([&] {
        events.push_back("second");
        if (++rounds == 1)
            postToThread();
        else
            system->quit();
    });
    system->addWorkLoopListener(first.get());
    system->addOwnedWorkLoopListener(second.get());
    postToThread();
    postToThread();

    const Rescue rescue;
    system->runMessageLoop();
    EXPECT_FALSE(rescue.rescued);
    EXPECT_TRUE(system->isQuitting());
    EXPECT_THAT(events,
                ElementsAre("message", "message", "idle", "first", "second", "message", "idle", "first", "second"));
    // Quitting is for good.
    system->runMessageLoop();
    system->removeMessageHandler(handler.get());
}

TEST_F(MessageLoop, ListenersThatGoDuringTheWalkAreNotCalled) {
    system->setMessageWindowEnabled(false);
    P<CTestListener> second;
    const auto first = createObject<CTestListener>([&] {
        events.push_back("first");
        EXPECT_TRUE(system->removeWorkLoopListener(second.get()));
        system->quit();
    });
    second = createObject<CTestListener>([&] { events.push_back("second"); });
    system->addWorkLoopListener(first.get());
    system->addWorkLoopListener(second.get());
    const Rescue rescue;
    system->runMessageLoop();
    EXPECT_THAT(events, ElementsAre("first"));
    EXPECT_TRUE(system->removeWorkLoopListener(first.get()));
    EXPECT_FALSE(system->removeWorkLoopListener(first.get()));
}

TEST_F(MessageLoop, ATickCallsTheIdleCallbacksOnlyWhenItHandledSomething) {
    system->setMessageWindowEnabled(false);
    int ownerDeaths = 0;
    IdleRecord leaving{&events, "leaving", system->getIdleCallbackList()};
    IdleRecord staying{&events, "staying"};
    leaving.node = linkIdle(leaving);
    linkIdle(staying, createCountedProbe(ownerDeaths).get());

    system->work();
    EXPECT_TRUE(events.empty());
    postToThread();
    system->work();
    EXPECT_THAT(events, ElementsAre("leaving", "staying"));
    queue([] {});
    system->work();
    EXPECT_THAT(events, ElementsAre("leaving", "staying", "staying"));

    EXPECT_EQ(ownerDeaths, 0);
    system = nullptr;
    EXPECT_EQ(ownerDeaths, 1);
}

TEST_F(MessageLoop, AQuitMessageEndsTheLoopAndIsConsumed) {
    PostQuitMessage(5);
    const Rescue rescue;
    system->runMessageLoop();
    EXPECT_FALSE(rescue.rescued);
    EXPECT_TRUE(system->isQuitting());
    EXPECT_EQ(peekQuit(), -1);
}

TEST_F(MessageLoop, QuitFromAnotherThreadWakesTheWaitingLoop) {
    // No tick comes to wake it meanwhile.
    const P<CTestWorker> slow = addWorker({});
    slow->interval = 60'000;
    system->workerIntervalChanged(slow.get());
    emptyQueue();
    std::thread quitter([&] {
        Sleep(200);
        system->quit();
    });
    const Rescue rescue;
    system->runMessageLoop();
    quitter.join();
    EXPECT_FALSE(rescue.rescued);
}

TEST_F(MessageLoop, AQuitThatATickTakesStaysForTheHostsLoop) {
    addWorker([posted = false]() mutable {
        if (!std::exchange(posted, true))
            PostQuitMessage(7);
    });
    const Rescue rescue;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_TRUE(system->isQuitting());
}

TEST_F(MessageLoop, AQuitThatATickTakesEndsTheLibrarysLoop) {
    addWorker([posted = false]() mutable {
        if (!std::exchange(posted, true))
            PostQuitMessage(7);
    });
    const Rescue rescue;
    system->runMessageLoop();
    EXPECT_FALSE(rescue.rescued);
    EXPECT_EQ(peekQuit(), -1);
}

TEST_F(MessageLoop, AThrowingWorkerReachesTheLibrarysLoopOrTheDebuggerAndRunsAgain) {
    const P<CTestWorker> worker = addWorker([] { throw CParseError("worker failed"); });
    EXPECT_THAT([&] { runUntil([] { return false; }); }, throwsError<CParseError>("worker failed"));

    const DebugOutput debugOutput;
    const int runs = worker->runs;
    EXPECT_TRUE(pumpUntil([&] { return worker->runs >= runs + 2; }));
    EXPECT_THAT(debugOutput.getText(), HasSubstr(L"worker failed"));
}

TEST_F(MessageLoop, HandlersSeeRetrievedMessagesNewestFirstAndMayConsumeThem) {
    const auto older = createObject<CTestHandler>(events, "older", true);
    const auto newer = createObject<CTestHandler>(events, "newer", false);
    system->addMessageHandler(older.get());
    system->addMessageHandler(newer.get());
    const P<CMessageWindow> window = makeMessageWindow();
    class CHeard : public CObject, public virtual CMessageWindow::IMessageListener {
    public:
        void onMessage(UINT message, WPARAM, LPARAM) override { heard += message == WM_APP; }
        int heard = 0;
    };
    const auto heard = createObject<CHeard>();
    window->addMessageListener(heard.get());

    ASSERT_TRUE(window->postMessage(WM_APP, 0, 0));
    ASSERT_TRUE(runUntil([&] { return events.size() == 2; }));
    EXPECT_THAT(events, ElementsAre("newer", "older"));
    EXPECT_TRUE(system->removeMessageHandler(older.get()));
    ASSERT_TRUE(window->postMessage(WM_APP, 0, 0));
    ASSERT_TRUE(runUntil([&] { return heard->heard == 1; }));
    EXPECT_THAT(events, ElementsAre("newer", "older", "newer"));
    system->removeMessageHandler(newer.get());
}

TEST_F(MessageLoop, ASystemThatDiesDropsItsActionsUnrunAndLetsGoOfItsWorkersAndListeners) {
    int actionDeaths = 0, listenerDeaths = 0;
    {
        const auto action = createObject<CTestAction>([&] { events.push_back("ran"); });
        action->onDestroy = [&] { ++actionDeaths; };
        system->queueAction(action.get());
        const auto listener = createObject<CTestListener>([] {});
        listener->onDestroy = [&] { ++listenerDeaths; };
        system->addOwnedWorkLoopListener(listener.get());
    }
    const auto worker = createObject<CTestWorker>();
    system->addWorker(worker.get());
    EXPECT_THAT(worker->managers, ElementsAre(static_cast<IWorkerManager*>(system.get())));
    EXPECT_EQ(actionDeaths + listenerDeaths, 0);

    system = nullptr;
    EXPECT_EQ(actionDeaths, 1);
    EXPECT_EQ(listenerDeaths, 1);
    EXPECT_TRUE(worker->managers.empty());
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace tavo::win32
