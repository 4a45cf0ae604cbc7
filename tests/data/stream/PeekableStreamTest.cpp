/*
 * Checks a peeking stream over a memory stream, first with random sequences of operations and then
 * with fixed searches that are cancelled or fail. The random test rolls an action, applies it to
 * the stream and to a plain model, and compares results and positions after the step. The model
 * holds the read position; the test itself keeps how far peeking has come and how far the source
 * has been drawn on.
 */
#include "core/thread/ISignal.h"
#include "data/stream/CMemoryIOStream.h"
#include "data/stream/CPeekableInStream.h"
#include "tests/data/stream/StreamModel.h"
#include "tests/support/MemoryBlocks.h"

namespace tavo {
namespace {

TEST(PeekableStream, AgreesWithAByteVector) {
    for (int seed = 0; seed < 30; ++seed) {
        StreamModel model(seed);
        model.bytes = model.randomBytes(200);
        const auto source = newMemoryIOStream(blockOf(model.bytes));
        const auto stream = createObject<CPeekableInStream>(source);
        int peekPosition = 0;
        // The end of what was taken from the source. It never moves back, because peeked bytes are
        // served again from the buffer.
        int furthest = 0;
        for (int step = 0; step < 150 && !HasFailure(); ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
            const int action = model.roll(16);
            const int count = model.roll(12);
            const std::string ahead = model.bytes.substr(peekPosition, count);
            const int aheadEnd = peekPosition + static_cast<int>(ahead.size());
            if (action < 6) {
                std::string buffer(count, '?');
                buffer.resize(stream->peek(buffer.data(), count));
                EXPECT_EQ(buffer, ahead);
            } else if (action < 8) {
                const std::string pattern = model.randomBytes(model.roll(4));
                // The index counts from the peek position. A miss gives npos, which the cast turns
                // into -1, and an empty pattern is found at 0.
                EXPECT_EQ(stream->peekIndexOf(blockOf(pattern).get(), count, nullptr),
                          static_cast<int>(ahead.find(pattern)));
            } else if (action == 8) {
                stream->resetPeek();
            } else if (action == 9) {
                stream->discardPeekBuffer();
                // Dropping the buffer gives up the bytes in it, so reading goes on where the
                // source stands.
                model.position = furthest;
            } else if (action == 10) {
                EXPECT_EQ(stream->getPosition(), model.position);
            } else if (action == 11) {
                EXPECT_EQ(stream->isEOF(), model.position == model.getSize());
            } else {
                model.consumeFrom(*stream);
            }
            // Only a peek leaves the peek position ahead. A search, like the other actions, puts
            // it back to the read position.
            peekPosition = action < 6 ? aheadEnd : model.position;
            // A search draws its whole range from the source, even when the pattern is found
            // early.
            furthest = std::max(furthest, action < 8 ? aheadEnd : model.position);
            EXPECT_EQ(stream->getPeekPosition(), peekPosition);
            EXPECT_EQ(source->getPosition(), furthest);
        }
    }
}

TEST(PeekableStream, ACancelledOrFailedSearchLosesNothing) {
    const auto source = newMemoryIOStream(blockOf("abcdef"));
    const auto stream = createObject<CPeekableInStream>(source);
    const auto cancel = getSignalFactory()->createSignal();
    const auto pattern = blockOf("cd");
    const auto repeated = createObject<CPeekableInStream>(newMemoryIOStream(blockOf("abab!")));
    const auto second = blockOf("ab!");
    EXPECT_EQ(stream->peekIndexOf(pattern.get(), 4, cancel.get()), 2);
    EXPECT_EQ(repeated->peekIndexOf(second.get(), 5, cancel.get()), 2);
    cancel->set();
    // A set signal stops the search after the first candidate.
    EXPECT_EQ(stream->peekIndexOf(pattern.get(), 4, cancel.get()), 2);
    // The candidate at 0, "aba", fails, and the match at 2 is no longer tried.
    EXPECT_EQ(repeated->peekIndexOf(second.get(), 5, cancel.get()), -1);

    char byte = 0;
    stream->peek(&byte, 1);
    stream->close();
    EXPECT_TRUE(source->isClosed());
    // The range of 6 goes beyond the 4 buffered bytes and so reaches the closed source.
    EXPECT_THROW(stream->peekIndexOf(pattern.get(), 6, nullptr), CStreamClosedError);
    EXPECT_THROW(stream->peek(&byte, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
    // The peek had moved this to 1. Bytes buffered before the closing can still be read.
    EXPECT_EQ(stream->getPeekPosition(), 0);
    EXPECT_EQ(readUpTo(*stream, 4), "abcd");
}

} // namespace
} // namespace tavo
