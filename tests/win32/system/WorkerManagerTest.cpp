#include <string>
#include <vector>

#include "data/system/ITimeManager.h"
#include "tests/support/Matchers.h"
#include "tests/win32/system/Messages.h"
#include "win32/system/CWorkerManager.h"

namespace tavo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class WorkerManager : public testing::Test {
protected:
    P<CTestWorker> add(int interval, std::function<void()> onWork = {}) {
        auto worker = createObject<CTestWorker>(interval, std::move(onWork));
        manager->addWorker(worker.get());
        workers.push_back(worker);
        return worker;
    }

    P<CTestWorker> addRecording(const std::string& name) {
        return add(0, [this, name] { events.push_back(name); });
    }

    ~WorkerManager() override {
        for (const P<CTestWorker>& worker : workers)
            manager->removeWorker(worker.get());
    }

    P<CWorkerManager> manager = createObject<CWorkerManager>();
    std::vector<P<CTestWorker>> workers;
    std::vector<std::string> events;
};

TEST_F(WorkerManager, KeepsTheGreatestCommonDivisorOfTheIntervals) {
    const struct {
        std::vector<int> intervals;
        int expected;
    } cases[] = {
        {{}, 0},     {{0}, 0},  {{1000}, 1000},   {{300, 500}, 100}, {{300, 0, 450}, 150},
        {{7, 5}, 1}, {{-5}, 1}, {{300, -200}, 1}, {{1}, 1},          {{0, 40, 60, 25}, 5},
    };
    for (const auto& [intervals, expected] : cases) {
        const auto fresh = createObject<CWorkerManager>();
        std::vector<P<CTestWorker>> added;
        for (const int interval : intervals) {
            added.push_back(createObject<CTestWorker>(interval));
            fresh->addWorker(added.back().get());
        }
        EXPECT_EQ(fresh->getInterval(), expected) << testing::PrintToString(intervals);
        for (const P<CTestWorker>& worker : added)
            fresh->removeWorker(worker.get());
        EXPECT_EQ(fresh->getInterval(), 0);
    }
}

TEST_F(WorkerManager, RunsEveryWorkerOnEveryPassTheNewestFirst) {
    addRecording("a");
    addRecording("b");
    addRecording("c");
    manager->work();
    manager->work();
    EXPECT_THAT(events, ElementsAre("c", "b", "a", "c", "b", "a"));
}

TEST_F(WorkerManager, AWorkerMayRemoveItselfOrOthersDuringAPass) {
    addRecording("a");
    const P<CTestWorker> b = addRecording("b");
    const P<CTestWorker> c = addRecording("c");
    c->onWork = [&] {
        events.push_back("c");
        manager->removeWorker(c.get());
    };
    const P<CTestWorker> d = add(0, [&] {
        events.push_back("d");
        manager->removeWorker(b.get());
    });
    manager->work();
    EXPECT_THAT(events, ElementsAre("d", "c", "a"));
    events.clear();
    manager->work();
    EXPECT_THAT(events, ElementsAre("d", "a"));
}

TEST_F(WorkerManager, StampsTheStartOfEachPass) {
    EXPECT_EQ(manager->getLastWorkTime(), 0);
    const int64_t before = getTimeManager()->getCurrentTimeMillis();
    manager->work();
    const int64_t after = getTimeManager()->getCurrentTimeMillis();
    EXPECT_GE(manager->getLastWorkTime(), before);
    EXPECT_LE(manager->getLastWorkTime(), after);
}

TEST_F(WorkerManager, OwnsOnlyTheWorkersAddedAsOwned) {
    int deaths = 0;
    auto owned = createObject<CTestWorker>();
    owned->onDestroy = [&] { ++deaths; };
    CTestWorker* const ownedWorker = owned.get();
    manager->addOwnedWorker(owned.get());
    owned = nullptr;
    EXPECT_EQ(deaths, 0);
    manager->work();
    EXPECT_EQ(ownedWorker->runs, 1);
    manager->removeWorker(ownedWorker);
    EXPECT_EQ(deaths, 1);

    auto plain = createObject<CTestWorker>();
    plain->onDestroy = [&] { ++deaths; };
    manager->addWorker(plain.get());
    manager->removeWorker(plain.get());
    EXPECT_EQ(deaths, 1);
    plain = nullptr;
    EXPECT_EQ(deaths, 2);
}

TEST_F(WorkerManager, WorkersLearnTheirManagersAndManagersNest) {
    const auto outer = createObject<CWorkerManager>();
    outer->addWorker(manager.get());
    const P<CTestWorker> worker = add(300);
    EXPECT_THAT(worker->managers, ElementsAre(manager.get()));
    EXPECT_EQ(outer->getInterval(), 300);

    worker->interval = 200;
    manager->workerIntervalChanged(worker.get());
    EXPECT_EQ(outer->getInterval(), 200);
    outer->work();
    EXPECT_EQ(worker->runs, 1);

    // A manager that dies tells the workers that it still drives.
    {
        const auto last = createObject<CWorkerManager>();
        last->addWorker(worker.get());
        EXPECT_THAT(worker->managers, ElementsAre(manager.get(), last.get()));
    }
    EXPECT_THAT(worker->managers, ElementsAre(manager.get()));
    manager->removeWorker(worker.get());
    EXPECT_THAT(worker->managers, IsEmpty());
    outer->removeWorker(manager.get());
    EXPECT_EQ(outer->getInterval(), 0);
}

TEST_F(WorkerManager, RefusesNoWorker) {
    EXPECT_THROW(manager->addWorker(nullptr), CInvalidArgError);
    EXPECT_THROW(manager->addOwnedWorker(nullptr), CInvalidArgError);
    manager->removeWorker(nullptr);
    manager->work();
}

} // namespace
} // namespace tavo
