/*
 * Exercises a manager that pools blocks by size class: what it caches, what it hands out again,
 * how blocks grow, how long it lives and how threads share it. A block returns to the pool when
 * its last pointer is dropped, so the tests null their pointers and read getCachedBytes to see it
 * happen.
 */
#include <thread>
#include <vector>

#include "data/memory/CMemoryManager.h"
#include "tests/support/Matchers.h"
#include "tests/support/MemoryBlocks.h"

namespace tavo {
namespace {

TEST(MemoryManager, PoolsTheSizesThatItHasAClassFor) {
    // A pooled capacity is the next power of two above the size, so 4 gets 8, up to 2^10 = 1024
    // for this manager. Sizes 0 and from 1024 on get their exact capacity and are not cached. A
    // cached block counts with half its capacity: 1023 gives 512.
    const struct {
        int size;
        int capacity;
        uint32_t cachedAfterwards;
    } cases[] = {{0, 0, 0}, {1, 2, 1}, {3, 4, 2}, {4, 8, 4}, {1023, 1024, 512}, {1024, 1024, 0}, {1500, 1500, 0}};
    const auto manager = createObject<CMemoryManager>(10);
    for (const auto& [size, capacity, cachedAfterwards] : cases) {
        P<IMemoryBlock> block = manager->getMemoryBlock(size);
        EXPECT_EQ(block->getSize(), size);
        EXPECT_EQ(block->getCapacity(), capacity) << size;
        block = nullptr;
        EXPECT_EQ(manager->getCachedBytes(), cachedAfterwards) << size;
        manager->purge();
    }
    EXPECT_THROW(manager->getMemoryBlock(-1), CInvalidArgError);
}

TEST(MemoryManager, HandsOutTheLastReturnedBlockAsItWasLeft) {
    const P<IMemoryManager> manager = newDefaultMemoryManager();
    P<IMemoryBlock> first = manager->getMemoryBlock(8);
    P<IMemoryBlock> last = manager->getMemoryBlock(8);
    last->assign("0123456789", 10);
    const IMemoryBlock* address = last.get();
    // The order matters: the block returned last is the first to be handed out again. Its old
    // bytes are still there, so a caller must write before it reads.
    first = nullptr;
    last = nullptr;
    EXPECT_EQ(manager->getCachedBytes(), 16u);

    const P<IMemoryBlock> again = manager->getMemoryBlock(9);
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(contentOf(again), "012345678");
    EXPECT_EQ(manager->getCachedBytes(), 8u);
}

TEST(MemoryManager, GrowthReturnsTheOldBufferToItsClass) {
    const auto manager = createObject<CMemoryManager>(5);
    P<IMemoryBlock> block = manager->getMemoryBlock(5);
    block->assign("abcde", 5);
    const void* oldBuffer = block->getData();
    block->reserve(20);
    EXPECT_EQ(block->getCapacity(), 32);
    EXPECT_EQ(manager->getCachedBytes(), 4u);
    // Size 7 shares the class of capacity 8 with size 5. The temporary block goes back at the end
    // of the statement, which restores the count of 4.
    EXPECT_EQ(manager->getMemoryBlock(7)->getData(), oldBuffer);

    // The largest class here is 2^5 = 32, and a pooled block does not grow beyond it; the failed
    // call leaves the content as it was.
    EXPECT_THAT([&] { block->setSize(33); }, throwsError<CCastError>(testing::HasSubstr("tavo::CCachedMemoryBlock")));
    EXPECT_EQ(contentOf(block), "abcde");
    block = nullptr;
    EXPECT_EQ(manager->getCachedBytes(), 4u + 16u);
}

TEST(MemoryManager, LivesUntilItsLastBlockIsReturned) {
    struct CWatchedManager : CMemoryManager {
        explicit CWatchedManager(bool* destroyed) : CMemoryManager(8), destroyed(destroyed) {}
        ~CWatchedManager() override { *destroyed = true; }
        bool* destroyed;
    };
    bool destroyed = false;
    // Only the block holds the manager after this statement. Growing it to 100 swaps buffers with
    // the pool, which must not drop that last hold.
    P<IMemoryBlock> block = createObject<CWatchedManager>(&destroyed)->getMemoryBlock(3);
    block->reserve(100);
    EXPECT_FALSE(destroyed);
    block = nullptr;
    EXPECT_TRUE(destroyed);
}

TEST(MemoryManager, NeverGivesOneBufferToTwoThreads) {
    const P<IMemoryManager> manager = newDefaultMemoryManager();
    // Each thread writes its own mark, so a shared buffer would show a foreign letter. Doubling
    // the block makes many rounds swap buffers as well.
    const auto work = [&](char mark) {
        for (int round = 0; round < 5000; ++round) {
            const int size = 1 + round % 20;
            const P<IMemoryBlock> block = manager->getMemoryBlock(size);
            block->fill(mark);
            block->appendBlock(block.get());
            if (round % 100 == 0)
                manager->purge();
            ASSERT_EQ(contentOf(block), std::string(2 * size, mark));
            // The count is unsigned, so falling below zero would turn it into a huge number.
            ASSERT_LT(manager->getCachedBytes(), 100000u) << "the count went below zero";
        }
    };
    std::vector<std::jthread> threads;
    for (const char mark : {'a', 'b', 'c', 'd'})
        threads.emplace_back(work, mark);
    // Destroying a jthread joins it, so the blocks are back before the last purge.
    threads.clear();
    manager->purge();
    EXPECT_EQ(manager->getCachedBytes(), 0u);
}

} // namespace
} // namespace tavo
