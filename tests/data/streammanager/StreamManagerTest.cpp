/*
 * Tests how a stream manager passes a request along its list of factories, and that the global
 * manager opens a file as each of nine kinds of stream. Scripted factories log a letter when they
 * are asked, then run an answer that can serve a stream, throw or change the list. The log thus
 * shows who was asked, and in what order. The requests that go through the list use a foreign
 * scheme, because a file is served without the scripted factories.
 */
#include <functional>

#include "data/stream/CStreamManager.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"

namespace tavo {
namespace {

using Answer = std::function<P<IInStream>()>;

// Serves the plain input kind only, and writes its letter into a log whenever it is asked for that.
class CScriptedFactory : public CStreamManager {
public:
    CScriptedFactory(std::string& log, char letter, Answer answer)
        : log_(log), letter_(letter), answer_(std::move(answer)) {}

    P<IInStream> tryOpenInStream(const IURI*, ShareMode) override {
        // Logged before the answer runs, so a factory that throws is on record too.
        log_ += letter_;
        return answer_ ? answer_() : nullptr;
    }

private:
    std::string& log_;
    char letter_;
    // Empty for a factory that serves nothing but is asked all the same.
    Answer answer_;
};

class StreamManagerTest : public testing::Test {
protected:
    // The manager holds the only reference.
    IStreamFactory* add(char letter, Answer answer = {}) {
        const P<IStreamFactory> factory = createObject<CScriptedFactory>(log, letter, std::move(answer));
        manager->addFactory(factory.get());
        // Valid only as long as the factory stays in the list.
        return factory.get();
    }

    // The scheme is foreign to the manager, so unless an answer serves or throws, the search goes
    // through the whole list.
    std::string whoIsAsked() {
        log.clear();
        manager->tryOpenInStream(foreign.get(), ShareMode::Read);
        return log;
    }

    ScratchFolder folder;
    // Declared before the manager so that it outlives the factories, which hold a reference to it.
    std::string log;
    P<IStreamManager> manager = createStreamManager();
    P<IURI> file = folder.write("file", "abc");
    P<IURI> foreign = createObject<CURI>("registry:///key");
};

TEST_F(StreamManagerTest, TheFirstFactoryThatServesEndsTheSearch) {
    add('a');
    // Asks the manager again from within a search. The log stays at "ab", since opening the file
    // asks none of the factories.
    add('b', [&] { return manager->openInStream(file.get(), ShareMode::Read); });
    add('c');
    EXPECT_EQ(manager->openInStream(foreign.get(), ShareMode::Read)->getSize(), 3);
    EXPECT_EQ(log, "ab");
    EXPECT_FALSE(manager->tryOpenSeekableInStream(foreign.get(), ShareMode::Read));
}

TEST_F(StreamManagerTest, AnErrorEndsTheSearch) {
    add('a', []() -> P<IInStream> { throw CParseError("broken"); });
    add('b');
    EXPECT_THAT([&] { whoIsAsked(); }, throwsError<CParseError>("broken"));
    EXPECT_EQ(log, "a");
}

TEST_F(StreamManagerTest, RemovesOnlyTheFirstEntry) {
    IStreamFactory* twice = add('a');
    add('b');
    manager->addFactory(twice);
    // Removing a factory that was never added changes nothing.
    manager->removeFactory(createObject<CStreamManager>().get());
    EXPECT_EQ(whoIsAsked(), "aba");
    manager->removeFactory(twice);
    // The second entry still holds the factory, so it is now asked last.
    EXPECT_EQ(whoIsAsked(), "ba");
    EXPECT_THROW(manager->addFactory(nullptr), CInvalidArgError);
}

TEST_F(StreamManagerTest, AFactoryMayChangeTheListWhileItIsAsked) {
    std::vector<IStreamFactory*> leaving;
    leaving.push_back(add('a', [&] {
        // Factory a removes itself here, so the manager must keep it alive until its answer has
        // returned.
        for (IStreamFactory* factory : leaving)
            manager->removeFactory(factory);
        add('d');
        return P<IInStream>();
    }));
    add('b');
    leaving.push_back(add('c'));
    // The removal of c takes effect at once, but d is first asked in the next search.
    EXPECT_EQ(whoIsAsked(), "ab");
    EXPECT_EQ(whoIsAsked(), "bd");
}

TEST_F(StreamManagerTest, OpensAllNineKinds) {
    const auto check = [&](auto tryOpen, auto open, auto... modes) {
        IStreamFactory& factory = *getStreamManager();
        // The stream lives only to the end of the statement. One kept open with ShareMode::None
        // would block the next opening.
        EXPECT_EQ((factory.*open)(file.get(), ShareMode::None, modes...)->getSize(), 3);
        EXPECT_FALSE((factory.*tryOpen)(foreign.get(), ShareMode::None, modes...));
        EXPECT_THROW((factory.*open)(foreign.get(), ShareMode::None, modes...), CFileNotFoundError);
        // Null is the answer to a foreign scheme only; a missing file throws even from the try
        // form.
        EXPECT_THROW((factory.*tryOpen)(folder.uri("missing").get(), ShareMode::None, modes...), CFileNotFoundError);
    };
    using F = IStreamFactory;
    const OpenMode existing = OpenMode::OpenExisting;
    check(&F::tryOpenInStream, &F::openInStream);
    check(&F::tryOpenResetableInStream, &F::openResetableInStream);
    check(&F::tryOpenSeekableInStream, &F::openSeekableInStream);
    check(&F::tryOpenOutStream, &F::openOutStream, existing, false);
    check(&F::tryOpenResetableOutStream, &F::openResetableOutStream, existing, false);
    check(&F::tryOpenSeekableOutStream, &F::openSeekableOutStream, existing, false);
    check(&F::tryOpenIOStream, &F::openIOStream, existing, false);
    check(&F::tryOpenResetableIOStream, &F::openResetableIOStream, existing, false);
    check(&F::tryOpenSeekableIOStream, &F::openSeekableIOStream, existing, false);
}

} // namespace
} // namespace tavo
