/*
 * Checks a stream that works as a queue: writes and appended blocks go in at the end, reads take
 * from the front. Random steps are compared with a simple model, and separate tests cover closing,
 * blocks changed while queued, sizes beyond 32 bits and failed writes.
 */
#include "data/memory/CMemoryManager.h"
#include "data/stream/CBufferedIOStream.h"
#include "data/stream/CMemoryIOStream.h"
#include "tests/data/stream/StreamModel.h"
#include "tests/support/MemoryBlocks.h"

namespace tavo {
namespace {

TEST(BufferedStream, AgreesWithAByteVector) {
    for (int seed = 0; seed < 20; ++seed) {
        StreamModel model(seed);
        // Odd seeds give the stream a memory manager, even ones leave it without.
        const auto stream = createObject<CBufferedIOStream>(seed % 2 ? newDefaultMemoryManager() : nullptr);
        for (int step = 0; step < 200 && !HasFailure(); ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
            // Half of the steps run on a closed stream. Closing only marks the end of the data:
            // the model goes on adding bytes, and the stream must still take them.
            if (step == 100)
                stream->close();
            const int action = model.roll(40);
            if (action == 0) {
                stream->clear();
                // Clearing drops what is unread, which in the model is a jump to the end.
                model.position = model.getSize();
            } else if (action < 20) {
                const int count = model.roll(12);
                const std::string data = model.randomBytes(count);
                if (action % 2)
                    stream->write(data.data(), count);
                else
                    stream->appendBlock(blockOf(data).get());
                model.bytes += data;
            } else {
                model.consumeFrom(*stream);
            }
            EXPECT_EQ(stream->getSize(), model.getSize() - model.position);
            // An open stream that is empty is not at its end, as more may be written.
            EXPECT_EQ(stream->isEOF(), step >= 100 && model.position == model.getSize());
        }
    }
}

TEST(BufferedStream, ACopyDeliversTheTailAfterClosing) {
    const auto stream = createObject<CBufferedIOStream>();
    stream->write("abcde", 5);
    stream->close();
    const auto target = newMemoryIOStream();
    stream->copyTo(target.get(), nullptr, 2, nullptr);
    EXPECT_EQ(contentOf(target->getMemoryBlock()), "abcde");
}

// The queue refers to the blocks themselves. The first has shrunk to "X" by the time it is read;
// of the second, only the three bytes that it had when appended count, so "gh" stays out. The size
// must still come to 0, although six bytes were queued and four delivered.
TEST(BufferedStream, ReadsAppendedBlocksAsTheyAreByThenAndNeverPastTheirEnd) {
    const auto stream = createObject<CBufferedIOStream>();
    const auto shrunk = blockOf("abc");
    const auto grown = blockOf("def");
    stream->appendBlock(shrunk.get());
    stream->appendBlock(grown.get());
    shrunk->assign("X", 1);
    grown->append("gh", 2);
    EXPECT_EQ(readUpTo(*stream, 9), "Xdef");
    EXPECT_EQ(stream->getSize(), 0);
}

TEST(BufferedStream, CountsBeyondFourGigabytes) {
    const auto stream = createObject<CBufferedIOStream>();
    const auto block = makeMemoryBlock(1 << 20);
    // One block of 1 MiB is queued 5,000 times, which makes 5,242,880,000 bytes without taking
    // that much memory.
    for (int i = 0; i < 5000; ++i)
        stream->appendBlock(block.get());
    EXPECT_EQ(stream->skip(INT32_MAX), INT32_MAX);
    // Widened to 64 bits before the shift. The 3,095,396,353 bytes left are still too many for a
    // 32-bit int.
    EXPECT_EQ(stream->getSize(), (int64_t{5000} << 20) - INT32_MAX);
}

TEST(BufferedStream, AFailedWriteQueuesNothing) {
    struct CExhaustedManager : CMemoryManager {
        CExhaustedManager() : CMemoryManager(1) {}
        // Stands for a lack of memory in the middle of a write. The exception must come out as it
        // is, and the size must remain 0.
        P<IMemoryBlock> getMemoryBlock(int) override { throw std::bad_alloc(); }
    };
    const auto stream = createObject<CBufferedIOStream>(createObject<CExhaustedManager>());
    EXPECT_THROW(stream->write("a", 1), std::bad_alloc);
    EXPECT_THROW(stream->write("a", -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
    EXPECT_EQ(stream->getSize(), 0);
}

} // namespace
} // namespace tavo
