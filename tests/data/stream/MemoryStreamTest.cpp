/*
 * Checks the stream that reads and writes a memory block at a movable position, and the two string
 * streams. Random steps are compared with a model after each step; the other tests deal with
 * growth, impossible arguments, blocks changed from outside, markers, closing and threads. The
 * block stays visible to the tests, so they look at the stored bytes directly and not only through
 * the stream.
 */
#include <thread>

#include "data/memory/IMemoryManager.h"
#include "data/stream/CMemoryIOStream.h"
#include "data/stream/StringStreams.h"
#include "data/uri/CURI.h"
#include "tests/data/stream/StreamModel.h"
#include "tests/support/MemoryBlocks.h"

namespace tavo {
namespace {

using namespace std::string_literals;

// Tries targets from inside the content and from just outside of it, below zero or past the end. A
// refused seek must leave the position, so the model is moved only when the seek succeeds.
void seekAtRandom(CMemoryIOStream& stream, StreamModel& model) {
    const int target = model.roll(model.getSize() + 5) - 2;
    // The three forms aim at the same place: with size 10, position 4 and target 7 they are
    // setPosition(7), seekFromEnd(-3) and seekRelative(3). The form is drawn once, when the lambda
    // is made.
    const auto seek = [&, form = model.roll(3)] {
        if (form == 0)
            stream.setPosition(target);
        else if (form == 1)
            stream.seekFromEnd(target - model.getSize());
        else
            stream.seekRelative(target - model.position);
    };
    if (target < 0 || target > model.getSize()) {
        EXPECT_THROW(seek(), CInvalidArgError);
    } else {
        seek();
        model.position = target;
    }
}

TEST(MemoryStream, AgreesWithAByteVector) {
    for (int seed = 0; seed < 20; ++seed) {
        StreamModel model(seed);
        const auto stream = newMemoryIOStream(seed % 2 ? newDefaultMemoryManager()->getMemoryBlock(1) : nullptr);
        // The model starts empty, so a block that came with a size of its own must be emptied too.
        stream->truncate();
        for (int step = 0; step < 200 && !HasFailure(); ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
            const int action = model.roll(50);
            if (action == 0) {
                stream->truncate();
                model.bytes.clear();
                model.position = 0;
            } else if (action < 20) {
                const int count = model.roll(20);
                const std::string data = model.randomBytes(count);
                EXPECT_EQ(static_cast<IIOStream&>(*stream).writeBytes(data.data(), count), count);
                // Overwrites and then extends: "XYZ" written at position 3 of "abcde" gives
                // "abcXYZ", since replace stops at the end of the old text.
                model.bytes.replace(model.position, count, data);
                model.position += count;
            } else if (action < 35) {
                seekAtRandom(*stream, model);
            } else {
                model.consumeFrom(*stream);
            }
            EXPECT_EQ(contentOf(stream->getMemoryBlock()), model.bytes);
            EXPECT_EQ(stream->getSize(), model.getSize());
            EXPECT_EQ(stream->getPosition(), model.position);
            EXPECT_EQ(stream->isEOF(), model.position == model.getSize());
        }
    }
}

TEST(MemoryStream, DoublesItsBlockAndWritesItsOwnBytesAcrossTheGrowth) {
    const auto block = blockOf("0123456789abcdefghijklmnopqrstuv");
    const auto stream = newMemoryIOStream(block);
    stream->seekFromEnd(-1);
    // The source lies in the block that has to grow: position 31 plus 20 bytes is 51, more than
    // the 32 it holds. The old bytes must be copied correctly even though growing may move them.
    // The first of them replaces the "v", and the capacity doubles to 64.
    stream->write(block->getConstData(), 20);
    EXPECT_EQ(contentOf(block), "0123456789abcdefghijklmnopqrstu0123456789abcdefghij");
    EXPECT_EQ(block->getCapacity(), 64);
}

TEST(MemoryStream, RefusesImpossibleCountsAndStaysUnchanged) {
    const auto stream = newMemoryIOStream(blockOf("abc"));
    char byte = 0;
    stream->skip(2);
    // Position 2 plus INT32_MAX does not fit in an int, so the sum must be checked before it is
    // used.
    EXPECT_THROW(stream->write(&byte, INT32_MAX), COutOfmemoryException);
    EXPECT_THROW(stream->write(&byte, -1), CInvalidArgError);
    EXPECT_THROW(stream->read(&byte, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
    EXPECT_THROW(stream->seekRelative(INT64_MAX), CInvalidArgError);
    // Cut to 32 bits, this position would be 0 and pass for a valid one.
    EXPECT_THROW(stream->setPosition(int64_t{1} << 32), CInvalidArgError);
    // Too large a skip is no error: it moves over the one byte left. That it is one also shows
    // that the refused calls did not move the position.
    EXPECT_EQ(stream->skip(INT32_MAX), 1);
    EXPECT_EQ(contentOf(stream->getMemoryBlock()), "abc");
}

TEST(MemoryStream, SurvivesAShrunkBlock) {
    const auto block = blockOf("abcdef");
    const auto stream = newMemoryIOStream(block);
    stream->skip(3);
    // The position stays at 3 while the block ends at 1. Reading then finds the end, and writing
    // fills the gap with zero bytes.
    block->setSize(1);
    EXPECT_TRUE(stream->isEOF());
    EXPECT_EQ(readUpTo(*stream, 4), "");
    stream->write("x", 1);
    EXPECT_EQ(contentOf(block), "a\0\0x"s);
}

TEST(MemoryStream, MarkersServeEveryMemoryStreamAndNoOtherKind) {
    // Has the right interface but not the type that the stream makes itself, hence the cast error
    // and not an invalid argument.
    struct CForeignMarker : CObject, virtual IStreamMarker {
        void reservedSlot0() override {}
    };
    const auto first = newMemoryIOStream(blockOf("abcdef"));
    first->skip(4);
    const auto marker = first->createMarker();
    const auto second = newMemoryIOStream(blockOf("012345"));
    // The marker carries a position, 4, and no tie to its stream, so "45" follows here. In an
    // empty stream the same position lies past the end and is refused.
    second->resetToMarker(marker.get());
    EXPECT_EQ(readUpTo(*second, 9), "45");
    EXPECT_THROW(newMemoryIOStream()->resetToMarker(marker.get()), CInvalidArgError);
    EXPECT_THROW(first->resetToMarker(nullptr), CInvalidArgError);
    EXPECT_THROW(first->resetToMarker(createObject<CForeignMarker>().get()), CCastError);
}

TEST(MemoryStream, OnlyAnswersQueriesOnceClosed) {
    const auto uri = makeURIFromString("file:///C:/a.txt");
    const auto stream = createObject<CMemoryIOStream>(blockOf("abc"), uri.get());
    // Made before closing, as a closed stream gives out no marker.
    const auto marker = stream->createMarker();
    stream->skip(1);
    stream->close();
    stream->close();
    EXPECT_THROW(readUpTo(*stream, 1), CStreamClosedError);
    // Even calls that would move nothing must fail, so the state is checked regardless of the
    // count.
    EXPECT_THROW(stream->skip(0), CStreamClosedError);
    EXPECT_THROW(stream->write("", 0), CStreamClosedError);
    EXPECT_THROW(stream->flush(), CStreamClosedError);
    EXPECT_THROW(stream->createMarker(), CStreamClosedError);
    EXPECT_THROW(stream->resetToMarker(marker.get()), CStreamClosedError);
    EXPECT_THROW(stream->seekFromEnd(0), CStreamClosedError);
    EXPECT_EQ(stream->getPosition(), 1);
    EXPECT_EQ(stream->getSize(), 3);
    EXPECT_FALSE(stream->isEOF());
    EXPECT_EQ(stream->getURI()->toString(), uri->toString());
}

TEST(MemoryStream, LosesNoWriteOfConcurrentThreads) {
    const auto stream = newMemoryIOStream();
    const auto writeMany = [&](char byte) {
        // Writing and moving the position must be one step. Otherwise two threads could write to
        // the same place, and the size or the number of "a" would come out too small.
        for (int i = 0; i < 5000; ++i)
            stream->write(&byte, 1);
    };
    std::thread other(writeMany, 'a');
    writeMany('b');
    // The size and the bytes are looked at only after the other thread has ended.
    other.join();
    EXPECT_EQ(stream->getSize(), 10000);
    EXPECT_EQ(std::ranges::count(contentOf(stream->getMemoryBlock()), 'a'), 5000);
}

TEST(StringInStream, DeliversACopyOfTheBytes) {
    char text[] = "abc";
    const auto narrow = createObject<CStringInStream>(text);
    text[0] = 'x';
    EXPECT_EQ(readUpTo(*narrow, 9), "abc");
    EXPECT_TRUE(narrow->isEOF());
    narrow->close();
    EXPECT_THROW(narrow->skip(1), CStreamClosedError);
    // Wide text is delivered as UTF-16, low byte first: 61 00 AC 20, without the terminating zero.
    EXPECT_EQ(readUpTo(*createObject<CStringInStream>(L"a\u20AC"), 9), "a\0\xAC\x20"s);
    // Unlike the Base64 decoder, this stream throws when skipFully comes up short.
    EXPECT_THROW(createObject<CStringInStream>("")->skipFully(1), CEndOfStreamError);
}

TEST(StringOutStream, CollectsCodePageTextEvenAfterClosing) {
    const auto stream = createObject<CStringOutStream>(2);
    // A stream without content gives an empty string, not a null one.
    EXPECT_FALSE(stream->getString().isNull());
    stream->write("abc", 3);
    EXPECT_THROW(stream->write("x", INT32_MAX), COutOfmemoryException);
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    // Closing does not stop this stream from collecting, so the size rises from 3 to 4. The byte
    // 0x80 is the euro sign in Windows code page 1252.
    stream->write("\x80", 1);
    EXPECT_EQ(stream->getSize(), 4);
    EXPECT_EQ(stream->getString().toWide(), L"abc\u20AC");
}

} // namespace
} // namespace tavo
