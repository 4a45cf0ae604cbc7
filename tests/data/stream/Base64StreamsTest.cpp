/*
 * Runs the Base64 encoder and decoder over memory streams and compares both directions with known
 * texts. The encoder holds bytes back until a flush, a close or its destruction, and ends each
 * text with a zero byte, at which the decoder stops. A stream that fails on demand shows what
 * happens to an error and to the data around it.
 */
#include "data/stream/Base64Streams.h"
#include "tests/data/stream/StreamModel.h"
#include "tests/support/MemoryBlocks.h"

namespace tavo {
namespace {

using namespace std::string_literals;

P<CBase64InStream> decoderOf(std::string_view text) {
    return createObject<CBase64InStream>(newMemoryIOStream(blockOf(text)));
}

// Fails one chosen call of read or write.
class CFlakyStream : public CMemoryIOStream {
public:
    int read(void* buffer, int count) override {
        countCall();
        return CMemoryIOStream::read(buffer, count);
    }
    void write(const void* data, int count) override {
        countCall();
        CMemoryIOStream::write(data, count);
    }

    // How many calls pass before one fails: 0 fails the next call, 2 the third. A negative value
    // fails none.
    int callsBeforeFailure = -1;

private:
    void countCall() {
        // The decrement happens even when the call throws, so the counter stands at -1 afterwards
        // and later calls pass. It runs before the real read or write, so a failed call moves no
        // data.
        if (callsBeforeFailure-- == 0)
            throw CError();
    }
};

TEST(Base64Streams, MatchTheVectorsOfRFC4648WithoutPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\0\xFB\xFF\xFB\xFF"s, "APv/+/8"}};
    for (const auto& [bytes, text] : cases) {
        const auto target = newMemoryIOStream();
        createObject<CBase64OutStream>(target, newDefaultMemoryManager())
            ->write(bytes.data(), static_cast<int>(bytes.size()));
        // The encoder was a temporary, and its destruction alone wrote the end of the text. Even
        // empty input yields the zero byte.
        EXPECT_EQ(contentOf(target->getMemoryBlock()), text + '\0');
        EXPECT_EQ(readUpTo(*decoderOf(text), 9), bytes);
        // "QUJD" would decode to "ABC"; none of it may appear after the zero byte.
        EXPECT_EQ(readUpTo(*decoderOf(text + "\0QUJD"s), 9), bytes);
    }
}

TEST(Base64OutStream, EachFlushRepeatsTheTextAndClosingAddsOnlyWhenThereIsMore) {
    for (const bool more : {false, true}) {
        const auto target = newMemoryIOStream();
        auto stream = createObject<CBase64OutStream>(target);
        stream->write("f", 1);
        // One byte is less than a group of three, so nothing has been written yet.
        EXPECT_EQ(target->getSize(), 0);
        stream->flush();
        stream->flush();
        if (more)
            stream->write("o", 1);
        stream->close();
        stream->close();
        EXPECT_TRUE(target->isClosed());
        stream = nullptr;
        // The flush keeps the unfinished group: after "f" was written out as "Zg", adding "o"
        // gives "Zm8", the text of "fo". Without new bytes, close and the destructor add nothing.
        EXPECT_EQ(contentOf(target->getMemoryBlock()), more ? "Zg\0Zg\0Zm8\0"s : "Zg\0Zg\0"s);
    }
}

TEST(Base64OutStream, ClosingReportsAFailingTargetAndTheDestructorDoesNot) {
    const auto target = createObject<CFlakyStream>();
    auto stream = createObject<CBase64OutStream>(target);
    stream->write("f", 1);
    target->callsBeforeFailure = 0;
    EXPECT_THROW(stream->close(), CError);
    // Armed again for the destructor, which tries once more. The counter at -1 shows that exactly
    // one call reached the target, and its error did not get out.
    target->callsBeforeFailure = 0;
    stream = nullptr;
    EXPECT_EQ(target->callsBeforeFailure, -1);
}

TEST(Base64InStream, DecodesForeignCharactersWithoutComplaint) {
    // The expected bytes come out if a foreign character counts as 0x80: the two "=" add 0x2000
    // and 0x80 to 0x410000, which gives 41 20 80. Padding is not treated specially.
    EXPECT_EQ(readUpTo(*decoderOf("QQ=="), 9), "\x41\x20\x80");
    // The first four characters form a group; the single Q left over is too little for a byte.
    EXPECT_EQ(readUpTo(*decoderOf("\xFF\nAAQ"), 9), "\x08\0\0"s);
}

TEST(Base64InStream, CountsDecodedBytesAndComesUpShortWithoutThrowing) {
    const auto stream = decoderOf("Zm9vYmFy");
    EXPECT_EQ(stream->skip(2), 2);
    EXPECT_FALSE(stream->isEOF());
    EXPECT_EQ(readUpTo(*stream, 2), "ob");
    // Of the six bytes of "foobar", four are gone, so two are skipped although nine were asked
    // for.
    EXPECT_EQ(stream->skipFully(9), 2);
    char byte = 0;
    EXPECT_EQ(stream->readFully(&byte, 1), 0);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
    EXPECT_TRUE(stream->isEOF());
    EXPECT_EQ(stream->getPosition(), 6);
    // The decoded size is not known in advance, hence -1, while the position counts decoded bytes
    // and not characters.
    EXPECT_EQ(stream->getSize(), -1);
}

TEST(Base64InStream, ResumesAfterItsSourceFailed) {
    const std::string bytes = StreamModel(1).randomBytes(3001);
    const auto source = createObject<CFlakyStream>();
    createObject<CBase64OutStream>(source)->write(bytes.data(), 3001);
    source->setPosition(0);
    // Skipping a single byte reaches the third read, so the decoder reads ahead. What it had
    // fetched before the error must not be lost: the whole content still follows from the first
    // byte.
    source->callsBeforeFailure = 2;
    const auto stream = createObject<CBase64InStream>(source);
    EXPECT_THROW(stream->skip(1), CError);
    EXPECT_EQ(readUpTo(*stream, 4000), bytes);
}

} // namespace
} // namespace tavo
