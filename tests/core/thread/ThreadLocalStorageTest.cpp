#include <gmock/gmock.h>

#include "core/thread/ThreadLocalStorage.h"
#include "tests/core/thread/Threads.h"

namespace tavo {
namespace {

TEST(ThreadLocalStorage, KeepsThreadsAndStoragesApart) {
    int deaths = 0;
    const P<IThreadLocalStorage> first = createThreadLocalStorage();
    first->setValue(1);
    const P<IThreadLocalStorage> second = createThreadLocalStorage();
    EXPECT_EQ(second->getValue(), 0);
    second->setValue(2);
    onAnotherThread([&] {
        EXPECT_EQ(first->getValue(), 0);
        first->setValue(3);
        first->setObject(createCountedProbe(deaths).get());
        first->setObject(first->getObject());
        EXPECT_EQ(deaths, 0);
    });
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(first->getValue(), 1);
    EXPECT_EQ(first->getObject(), nullptr);
    EXPECT_EQ(second->getValue(), 2);
}

TEST(ThreadLocalStorage, ServesTheDestructorsThatRunAsAThreadEnds) {
    int deaths = 0;
    const P<IThreadLocalStorage> storage = createThreadLocalStorage();
    const auto storeAnother = [&] {
        EXPECT_EQ(storage->getValue(), 0);
        storage->setObject(createCountedProbe(deaths).get());
    };
    onAnotherThread([&] {
        storage->setValue(1);
        storage->setObject(createObject<CProbe>(storeAnother).get());
    });
    EXPECT_EQ(deaths, 1);
}

TEST(ThreadLocalStorage, LeavesNothingOfAnyThreadToTheNextOwnerOfItsSlot) {
    int deaths = 0;
    P<IThreadLocalStorage> storage = createThreadLocalStorage();
    storage->setValue(1);
    storage->setObject(createCountedProbe(deaths).get());
    onAnotherThread([&] { storage = nullptr; });
    EXPECT_EQ(deaths, 1);
    storage = createThreadLocalStorage();
    EXPECT_EQ(storage->getValue(), 0);
    EXPECT_EQ(storage->getObject(), nullptr);
}

TEST(ThreadLocalStorage, UsesASlotAgainOnceAllHigherOnesAreFree) {
    const auto manager = createThreadLocalStorageManager();
    for (const int expected : {0, 1, 2})
        EXPECT_EQ(manager->allocateSlot(), expected);
    manager->freeSlot(1);
    EXPECT_EQ(manager->allocateSlot(), 3);
    manager->freeSlot(2);
    manager->freeSlot(3);
    for (const int expected : {1, 2})
        EXPECT_EQ(manager->allocateSlot(), expected);
    manager->freeSlot(2);
    EXPECT_EQ(manager->allocateSlot(), 2);
}

} // namespace
} // namespace tavo
