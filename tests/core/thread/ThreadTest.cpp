#include "core/thread/KernelHandle.h"
#include "tests/core/thread/Threads.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

constexpr int kPatience = 20'000;

TEST(Thread, CanBeJoinedAgainAfterATimeOutAndHasThenEnded) {
    const P<ISignal> go = createSignal();
    win32::KernelHandle handle;
    const P<IThread> thread = startThread([&] {
        handle.reset(OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId()));
        go->wait(ISignal::kForever);
        getThreadManager()->sleep(50);
    });
    EXPECT_THAT([&] { thread->join(10); }, throwsError<CError>("timeout for thread join reached"));
    go->set();
    EXPECT_TRUE(thread->join(IThread::kNoTimeLimit));
    EXPECT_EQ(WaitForSingleObject(handle.get(), 0), WAIT_OBJECT_0);
    EXPECT_TRUE(thread->join(1));
}

TEST(Thread, RunsOnAndKeepsItsObjectWhenNobodyKeepsIt) {
    const P<ISignal> go = createSignal(), destroyed = createSignal();
    startThread([go] { go->wait(ISignal::kForever); }, createObject<CProbe>([destroyed] { destroyed->set(); }));
    EXPECT_FALSE(destroyed->wait(20));
    go->set();
    EXPECT_TRUE(destroyed->wait(kPatience));
}

TEST(Thread, MayDestroyAnObjectWhoseDestructorJoinsIt) {
    struct COwner : CObject {
        ~COwner() override { joined = thread->join(IThread::kNoTimeLimit); }

        void run() {
            go->wait(ISignal::kForever);
            release();
        }

        explicit COwner(bool& joined) : joined(joined) {}
        bool& joined;
        P<ISignal> go = createSignal();
        P<IThread> thread;
    };
    bool joinedItself = true;
    COwner* const owner = createObject<COwner>(joinedItself).detach();
    const P<IThread> thread = owner->thread = getThreadManager()->createThread({owner, &COwner::run, false});
    owner->go.makeCopy()->set();
    EXPECT_TRUE(thread->join(kPatience));
    EXPECT_FALSE(joinedItself);
}

TEST(Thread, EndsNormallyWhenItsRoutineThrows) {
    EXPECT_TRUE(startThread([] { throw CError("escaped"); })->join(kPatience));
    EXPECT_TRUE(startThread([] { throw 1; })->join(kPatience));
}

TEST(Thread, TakesWindowsPriorities) {
    const P<ISignal> started = createSignal(), go = createSignal();
    win32::KernelHandle handle;
    const P<IThread> thread = startThread([&] {
        handle.reset(OpenThread(THREAD_QUERY_INFORMATION, FALSE, GetCurrentThreadId()));
        started->set();
        go->wait(ISignal::kForever);
    });
    started->wait(ISignal::kForever);
    for (const auto& [level, expected] :
         {std::pair{0, -15}, {7, 0}, {1, -2}, {-1, 0}, {2, -1}, {3, 0}, {4, 1}, {5, 2}, {6, 15}}) {
        thread->setPriority(level);
        EXPECT_EQ(GetThreadPriority(handle.get()), expected) << "level " << level;
    }
    go->set();
    thread->join(IThread::kNoTimeLimit);
}

TEST(ThreadManager, KnowsTheMainThreadWhoeverAsksFirst) {
    const P<IThreadManager> manager = createThreadManager();
    onAnotherThread([&] { EXPECT_FALSE(manager->isMainThread()); });
    EXPECT_TRUE(manager->isMainThread());
}

} // namespace
} // namespace tavo
