/*
 * Tests the two loops that copy one stream to another, and the error for a stream that ends too
 * early. The copy tests run once with the source pushing through copyTo and once with the target
 * pulling through copyFrom. The source can pretend to have nothing yet. The target notes the size
 * of each write and then calls a hook, through which a test looks at the buffer, sets the cancel
 * signal or throws.
 */
#include <functional>

#include "core/thread/ISignal.h"
#include "data/stream/StreamErrors.h"
#include "data/uri/CURI.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using testing::ElementsAre;

class CSource : public CByteVectorStream {
public:
    CSource() : CByteVectorStream({1, 2, 3, 4, 5}) {}

    // A read of 0 bytes here does not mean the end: the real bytes follow once the counter is used
    // up.
    int read(void* buffer, int count) override { return emptyReads-- > 0 ? 0 : CByteVectorStream::read(buffer, count); }

    int emptyReads = 0;
};

class CTarget : public CByteVectorStream {
public:
    void write(const void* data, int count) override {
        CByteVectorStream::write(data, count);
        counts.push_back(count);
        // Comes last, so the bytes and the count are already stored when the hook throws or
        // cancels.
        afterWrite(data);
    }

    std::vector<int> counts;
    std::function<void(const void*)> afterWrite = [](const void*) {};
};

enum class Loop { CopyTo, CopyFrom };

class CopyLoop : public testing::TestWithParam<Loop> {
protected:
    void copy(void* buffer, int bufferSize, const ISignal* cancel = nullptr) {
        if (GetParam() == Loop::CopyTo)
            source.copyTo(&target, buffer, bufferSize, cancel);
        else
            target.copyFrom(&source, buffer, bufferSize, cancel);
    }

    CSource source;
    CTarget target;
};

INSTANTIATE_TEST_SUITE_P(, CopyLoop, testing::Values(Loop::CopyTo, Loop::CopyFrom));

TEST_P(CopyLoop, CopiesTheRestThroughTheCallersBuffer) {
    char buffer[3];
    target.afterWrite = [&](const void* data) { EXPECT_EQ(data, buffer); };
    source.skip(1);
    copy(buffer, sizeof buffer);
    // The source is at its end by now, so this adds no write, not even an empty one.
    copy(buffer, sizeof buffer);
    EXPECT_THAT(target.bytes, ElementsAre(2, 3, 4, 5));
    EXPECT_THAT(target.counts, ElementsAre(3, 1));
    EXPECT_FALSE(source.isClosed() || target.isClosed());
}

TEST_P(CopyLoop, OutlastsASourceThatHasNothingYet) {
    source.emptyReads = 1;
    copy(nullptr, 8);
    EXPECT_EQ(target.bytes, source.bytes);
    // copyTo hands the empty read on as a write of 0 bytes, while copyFrom leaves it out. The
    // outer parentheses keep the macro from splitting at the commas in the braces.
    EXPECT_EQ(target.counts, (GetParam() == Loop::CopyTo ? std::vector{0, 5} : std::vector{5}));
}

TEST_P(CopyLoop, StopsBeforeTheNextReadWhenCancelled) {
    const P<ISignal> cancel = getSignalFactory()->createSignal();
    target.afterWrite = [&](const void*) { cancel->set(); };
    copy(nullptr, 2, cancel.get());
    // The signal is still set, so this call must stop before its first read. Otherwise the bytes 3
    // and 4 would leave the source.
    copy(nullptr, 2, cancel.get());
    EXPECT_THAT(target.bytes, ElementsAre(1, 2));
    EXPECT_EQ(source.getPosition(), 2);
}

TEST_P(CopyLoop, RefusesAnEmptyBufferAndPassesErrorsOn) {
    char buffer[1];
    EXPECT_THROW(copy(buffer, 0), CInvalidArgError);
    EXPECT_THROW(copy(nullptr, -1), CInvalidArgError);
    target.afterWrite = [](const void*) { throw CStreamClosedError(); };
    EXPECT_THAT([&] { copy(nullptr, 1); }, throwsError<CStreamError>("The stream has been closed."));
}

TEST(EndOfStreamError, NamesItsURIAsTextAndKeepsACopy) {
    EXPECT_EQ(CEndOfStreamError().getDescription(), "Unexpected end of data stream.");
    EXPECT_FALSE(CEndOfStreamError().getURI());

    const P<IURI> uri = createObject<CURI>(String("file:///C:/a%20b.mp4"));
    const CEndOfStreamError error(uri.get());
    EXPECT_EQ(error.getDescription(), "Unexpected end of data stream (uri: 'file:///C:/a%20b.mp4').");
    // A copy of its own keeps the error independent of what the caller later does with the URI.
    EXPECT_NE(error.getURI().get(), uri.get());
    EXPECT_EQ(error.getURI()->toString(), uri->toString());

    // Text that looks like a placeholder must come out as it went in, and not be filled in a
    // second time.
    for (const char* text : {"s:/%URI%", "file:///C:/%URI%.mp4"}) {
        const P<IURI> placeholder = createObject<CURI>(String(text));
        EXPECT_EQ(CEndOfStreamError(placeholder.get()).getDescription(),
                  "Unexpected end of data stream (uri: '" + String(text) + "').");
    }
}

} // namespace
} // namespace tavo
