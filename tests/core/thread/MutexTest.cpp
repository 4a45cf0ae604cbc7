#include <windows.h>

#include "core/thread/IMutex.h"
#include "tests/core/thread/Threads.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

P<IMutex> openGlobalMutex() {
    return getMutexFactory()->createGlobalMutex(L"tavo test \u00e9");
}

bool isFree(const P<IMutex>& mutex, int milliseconds = 0) {
    bool taken = false;
    onAnotherThread([&] {
        taken = mutex->tryLock(milliseconds);
        if (taken)
            mutex->unlock();
    });
    return taken;
}

TEST(Mutex, IsFreeAfterAsManyUnlocksAsLocks) {
    for (const P<IMutex>& mutex : {createMutex(), openGlobalMutex()}) {
        {
            const CMutexLock outer(mutex);
            { const CMutexLock inner(mutex); }
            EXPECT_FALSE(isFree(mutex));
        }
        EXPECT_TRUE(isFree(mutex));
    }
}

TEST(Mutex, ALocalOneNeverWaitsInTryLock) {
    const P<IMutex> mutex = createMutex();
    const CMutexLock lock(mutex);
    EXPECT_FALSE(isFree(mutex, INT_MAX));
}

TEST(Mutex, AGlobalOneIsSharedByNameAndSurvivesItsOwner) {
    const P<IMutex> mutex = openGlobalMutex(), namesake = openGlobalMutex();
    onAnotherThread([&] { mutex->lock(); });
    {
        const CMutexLock lock(mutex);
        EXPECT_FALSE(isFree(namesake, 10));
    }
    onAnotherThread([&] { EXPECT_TRUE(mutex->tryLock(0)); });
    EXPECT_TRUE(isFree(namesake));
}

TEST(Mutex, AGlobalOneWithABadNameIsAnError) {
    EXPECT_THAT([] { getMutexFactory()->createGlobalMutex("no\\such\\folder"); },
                throwsError<CException>("Error createing global mutex no\\such\\folder"));
}

TEST(Signal, StaysSetForEveryWaiterUntilReset) {
    const P<ISignal> signal = createSignal();
    EXPECT_FALSE(signal->wait(10));
    const auto await = [&] { EXPECT_TRUE(signal->wait(ISignal::kForever)); };
    const P<IThread> waiters[] = {startThread(await), startThread(await)};
    signal->set();
    for (const P<IThread>& waiter : waiters)
        waiter->join(IThread::kNoTimeLimit);
    EXPECT_TRUE(signal->isSet());
    signal->reset();
    EXPECT_FALSE(signal->isSet());
}

} // namespace
} // namespace tavo
