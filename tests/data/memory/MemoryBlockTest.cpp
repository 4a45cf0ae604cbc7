/*
 * Runs the same edits, refusals and serialization on blocks that own heap memory, wrap foreign
 * memory or come from a pool, then checks what is particular to heap and wrapping blocks. The
 * parameterized tests get their block from `make`, so one table of expected contents serves the
 * three kinds. Edits are stored as `Change` functions, which lets a table pair a call with its
 * outcome.
 */
#include <functional>

#include "data/memory/IMemoryManager.h"
#include "data/stream/StreamErrors.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/Matchers.h"
#include "tests/support/MemoryBlocks.h"

namespace tavo {
namespace {

using namespace std::string_literals;
using Change = std::function<void(IMemoryBlock&)>;

enum class Kind { Heap, Wrapping, Pooled };

class AnyMemoryBlock : public testing::TestWithParam<Kind> {
protected:
    P<IMemoryBlock> make(std::string_view bytes) const {
        P<IMemoryBlock> heap = blockOf(bytes);
        if (GetParam() == Kind::Heap)
            return heap;
        // The heap block is passed along as the owner of the memory, since the local pointer to it
        // ends with this function.
        if (GetParam() == Kind::Wrapping)
            return createObject<CMemoryBlock>(heap->getSize(), heap->getData(), heap.get());
        // Nothing here keeps the manager, so the pooled block has to keep it alive. Its bytes are
        // not set yet, hence the assign.
        P<IMemoryBlock> pooled = newDefaultMemoryManager()->getMemoryBlock(heap->getSize());
        pooled->assign(heap->getData(), heap->getSize());
        return pooled;
    }
};

INSTANTIATE_TEST_SUITE_P(, AnyMemoryBlock, testing::Values(Kind::Heap, Kind::Wrapping, Kind::Pooled));

// Gives a source inside the block itself, which a growing block could release, or a shifting one
// overwrite, before it is copied.
const char* at(IMemoryBlock& block, int offset) {
    return static_cast<const char*>(block.getConstData()) + offset;
}

TEST_P(AnyMemoryBlock, EditsItsBytesAlsoFromASourceAmongThem) {
    // Appending the block to itself needs 12 bytes where it had 6, so the old bytes must outlast
    // the growth. A reserve below the size changes nothing, while setCapacity(2) cuts the content
    // to ab. Removing nothing at the very end, offset 6, is allowed.
    const std::pair<Change, std::string> cases[] = {
        {[](auto& b) { b.append("123456", 6); }, "abcdef123456"},
        {[](auto& b) { b.append(nullptr, 0); }, "abcdef"},
        {[](auto& b) { b.appendBlock(&b); }, "abcdefabcdef"},
        {[](auto& b) { b.append(at(b, 2), 4); }, "abcdefcdef"},
        {[](auto& b) { b.assign("0123456789", 10); }, "0123456789"},
        {[](auto& b) { b.assign(at(b, 1), 4); }, "bcde"},
        {[](auto& b) { b.remove(1, 2); }, "adef"},
        {[](auto& b) { b.remove(0, 6); }, ""},
        {[](auto& b) { b.remove(6, 0); }, "abcdef"},
        {[](auto& b) { b.fill('x'); }, "xxxxxx"},
        {[](auto& b) { b.reserve(100); }, "abcdef"},
        {[](auto& b) { b.reserve(2); }, "abcdef"},
        {[](auto& b) { b.setCapacity(2); }, "ab"},
        {[](auto& b) { b.setCapacity(0); }, ""},
    };
    for (const auto& [change, expected] : cases) {
        const P<IMemoryBlock> block = make("abcdef");
        change(*block);
        EXPECT_EQ(contentOf(block), expected);
        EXPECT_GE(block->getCapacity(), block->getSize());
    }
}

TEST_P(AnyMemoryBlock, RefusesImpossibleSizesAndStaysUnchanged) {
    const P<IMemoryBlock> block = make("abc");
    const void* data = block->getData();
    // Removing 2 bytes at offset 2 runs one past the 3 bytes. Two times INT32_MAX would wrap to -2
    // in 32 bits, so a check on the plain sum could let it through.
    const Change invalid[] = {
        [](auto& b) { b.setCapacity(-1); },
        [](auto& b) { b.reserve(-1); },
        [](auto& b) { b.setSize(-1); },
        [](auto& b) { b.assign("x", -1); },
        [](auto& b) { b.append("x", -1); },
        [](auto& b) { b.remove(-1, 1); },
        [](auto& b) { b.remove(1, -1); },
        [](auto& b) { b.remove(2, 2); },
        [](auto& b) { b.remove(INT32_MAX, INT32_MAX); },
    };
    for (const Change& change : invalid)
        EXPECT_THROW(change(*block), CInvalidArgError) << &change - invalid;
    // 3 + (INT32_MAX - 2) is one more than an int holds. The call must fail before it reads the
    // source, which is far shorter than the count.
    EXPECT_THROW(block->append("x", INT32_MAX - 2), COutOfmemoryException);
    EXPECT_EQ(contentOf(block), "abc");
    // The same address shows that no refused call has moved the bytes to a new buffer.
    EXPECT_EQ(block->getData(), data);
}

TEST_P(AnyMemoryBlock, SerializesAsItsSizeAndBytes) {
    CByteVectorStream stream;
    make("a\0c"s)->serialize(&stream);
    make("")->serialize(&stream);
    // The size is four bytes, lowest first, and the content follows without a terminator, so an
    // empty block is four zeros.
    EXPECT_THAT(stream.bytes, testing::ElementsAre(3, 0, 0, 0, 'a', 0, 'c', 0, 0, 0, 0));

    const P<IMemoryBlock> block = make("x");
    EXPECT_TRUE(block->deserialize(&stream));
    EXPECT_EQ(contentOf(block), "a\0c"s);
    EXPECT_TRUE(block->deserialize(&stream));
    EXPECT_EQ(block->getSize(), 0);
}

TEST(MemoryBlock, DoesNotDeserializeANegativeSizeOrMissingBytes) {
    // The first size is -1, which is refused with false after only its four bytes are read. The
    // next read therefore starts at the size 5, for which just one byte is left.
    CByteVectorStream stream({0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 'a'});
    const P<IMemoryBlock> block = blockOf("old");
    EXPECT_FALSE(block->deserialize(&stream));
    EXPECT_EQ(contentOf(block), "old");
    EXPECT_THROW(block->deserialize(&stream), CEndOfStreamError);
}

TEST(MemoryBlock, GrowsExactlyAndShrinksOnlyWhenTold) {
    const P<IMemoryBlock> block = makeMemoryBlock(0);
    block->setSize(0);
    EXPECT_EQ(block->getData(), nullptr);
    block->append("abcd", 4);
    block->append("efg", 3);
    // 4 + 3 bytes and no spare room, unlike a pooled block, whose capacity is rounded up.
    EXPECT_EQ(block->getCapacity(), 7);
    block->setSize(3);
    EXPECT_EQ(block->getCapacity(), 7);
    block->setCapacity(2);
    EXPECT_EQ(block->getCapacity(), 2);
}

TEST(MemoryBlock, ComparesSizesFirstAndThenUnsignedBytes) {
    // Unequal sizes give their difference: zzz against aaaaa is 3 - 5 = -2, whatever the letters.
    // With equal sizes the first differing byte gives -1 or 1, and 0x80 is above 0x01 only when
    // bytes are unsigned.
    const struct {
        const char* left;
        const char* right;
        int order;
        bool startsWith;
    } cases[] = {
        {"zzz", "aaaaa", -2, false}, {"abcde", "ab", 3, true}, {"ab", "abc", -1, false}, {"a\x80", "a\x01", 1, false},
        {"az", "za", -1, false},     {"abc", "abc", 0, true},  {"abc", "", 3, true},     {"", "", 0, true},
    };
    for (const auto& [left, right, order, startsWith] : cases) {
        EXPECT_EQ(blockOf(left)->compare(blockOf(right).get()), order) << left << ' ' << right;
        EXPECT_EQ(blockOf(left)->startsWith(blockOf(right).get()), startsWith) << left << ' ' << right;
    }
}

TEST(WrappingBlock, WritesThroughAndHoldsItsOwnerUntilItDetaches) {
    const struct {
        Change change;
        const char* wrapped;
        bool detaches;
    } cases[] = {
        {[](auto& b) { b.assign("xy", 2); }, "xycd", false},
        {[](auto& b) { b.setSize(1), b.append("xy", 2); }, "axyd", false},
        {[](auto& b) { b.append("x", 1); }, "abcd", true},
        {[](auto& b) { b.assign("vwxyz", 5); }, "abcd", true},
        {[](auto& b) { b.fill('x'); }, "abcd", true},
        {[](auto& b) { b.remove(0, 1); }, "abcd", true},
        {[](auto& b) { b.makeOwned(); }, "abcd", true},
    };
    // Writes go through while the result fits the 4 wrapped bytes: size 1 plus 2 appended makes 3.
    // A fifth byte makes the block detach, and so do fill and remove, although their results would
    // fit.
    for (const auto& [change, wrapped, detaches] : cases) {
        char memory[] = "abcd";
        // A pooled owner shows its release in the manager's count.
        const P<IMemoryManager> manager = newDefaultMemoryManager();
        P<IMemoryBlock> block = createObject<CMemoryBlock>(4, memory, manager->getMemoryBlock(1).get());
        change(*block);
        EXPECT_STREQ(memory, wrapped);
        EXPECT_EQ(block->getData() != memory, detaches);
        // The one-byte owner has capacity 2 and counts as 1 in the cache. Detaching returns it at
        // once; otherwise it stays held until the block itself goes.
        EXPECT_EQ(manager->getCachedBytes(), detaches ? 1u : 0u);
        block = nullptr;
        EXPECT_EQ(manager->getCachedBytes(), 1u);
    }
}

} // namespace
} // namespace tavo
