/*
 * Checks getSingleton, which takes a creator function as its template argument and hands out what
 * that creator made. The creators count their runs in `calls`, which a test that counts them
 * resets first. No creator serves two tests, so no test meets an object left by another.
 */
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "core/object/CGlobalObjFactory.h"
#include "core/object/CObject.h"

// Teardown is tested in tests/core/modules, where a module can be unloaded.
namespace tavo {
namespace {

std::atomic<int> calls;

P<CObject> createSlowly() {
    ++calls;
    // The pause keeps the creation open long enough for the other threads to ask in the meantime.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return createObject<CObject>();
}

P<CObject> createAtSecondAttempt() {
    if (++calls == 1)
        throw std::runtime_error("not yet");
    return createObject<CObject>();
}

P<CObject> createNull() {
    ++calls;
    return nullptr;
}

P<CObject> createExisting() {
    return createObject<CObject>();
}

P<CObject> createWhileAnotherThreadLooksUp() {
    // Joining inside the creator means that the lookup must finish while this creation is still
    // open; a lock shared by both would hang here.
    std::jthread([] { getSingleton<createExisting>(); }).join();
    return createObject<CObject>();
}

TEST(Singleton, IsMadeOnceForThreadsThatAskTogether) {
    calls = 0;
    std::vector<CObject*> seen(4);
    {
        // The inner scope joins the threads, so `seen` is complete before it is read.
        std::vector<std::jthread> threads;
        threads.reserve(seen.size());
        for (CObject*& result : seen)
            threads.emplace_back([&result] { result = getSingleton<createSlowly>().get(); });
    }
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(seen, testing::Each(getSingleton<createSlowly>().get()));
}

TEST(Singleton, ACreatorThatThrowsRunsAgainOnAnyThread) {
    calls = 0;
    EXPECT_THROW(getSingleton<createAtSecondAttempt>(), std::runtime_error);
    std::jthread([] { EXPECT_TRUE(getSingleton<createAtSecondAttempt>()); }).join();
    EXPECT_EQ(calls, 2);
}

TEST(Singleton, NullIsKeptLikeAnObject) {
    calls = 0;
    EXPECT_FALSE(getSingleton<createNull>());
    EXPECT_FALSE(getSingleton<createNull>());
    EXPECT_EQ(calls, 1);
}

TEST(Singleton, ACreationDoesNotHoldUpThoseThatExist) {
    const P<CObject>& existing = getSingleton<createExisting>();
    EXPECT_NE(getSingleton<createWhileAnotherThreadLooksUp>(), existing);
    EXPECT_EQ(&getSingleton<createExisting>(), &existing);
}

} // namespace
} // namespace tavo
