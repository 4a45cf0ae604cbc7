/*
 * Checks how the file system manager spreads requests over the file systems added to it, how it
 * answers existence, size and time questions from their file objects, and how it passes volume
 * events on. CLoggingFileSystem writes letters to a shared log, so the expected route of a request
 * is a short string such as "bB". The FileSystemManagerTest fixture owns that log and a manager
 * without file systems; tests add them oldest first, and VolumeListenerTest adds a second log for
 * events. The last two tests take their managers from the library's own functions, where the
 * Windows file system is present from the start.
 */
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "data/collections/Enumerations.h"
#include "data/collections/IArray.h"
#include "data/filesystem/CFileSystemManager.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/FakeFileSystems.h"
#include "tests/support/Matchers.h"
#include "tests/support/Probe.h"
#include "tests/support/ScratchFolder.h"
#include "win32/files/CFileSystem.h"

namespace tavo {
namespace {

P<IURI> makeURI(const char* text) {
    return createObject<CURI>(String(text));
}

P<IConstEnum> enumerate(std::initializer_list<const char*> texts) {
    const P<IConstArray> array = createEmptyConstArray();
    for (const char* text : texts)
        array->add(String(text).get());
    return array->getConstEnum();
}

// Runs the enumeration to its end, so the caller cannot read it again. It calls the pointer
// without a check: a manager method whose result is joined here has to return an enumeration even
// when it has nothing to list.
std::string join(const P<IConstEnum>& elements) {
    std::string text;
    while (elements->hasMoreElements())
        text += (text.empty() ? "" : " ") + String(nextString(elements)).toStdString();
    return text;
}

// Serves one scheme, and notes in a log its letter in lower case when it is asked whether it serves a URI, and in upper
// case when it is asked to do something. Its volume ids begin with the scheme and a colon.
class CLoggingFileSystem : public CFileSystemStub {
public:
    // The log is held by reference, so the string has to outlive this object; several file systems
    // share one log, which is what makes their order visible.
    CLoggingFileSystem(std::string& log, char letter, const char* scheme)
        : log_(log), letter_(letter), scheme_(scheme) {}

    // The letter is logged whatever the answer is, so a refusal leaves a trace too. The URI is
    // used without a null check, so a manager that passed a null URI on would crash the test.
    bool isSupportedURI(const IURI* uri) const override {
        log_ += static_cast<char>(std::tolower(letter_));
        return uri->isScheme(String::fromUTF8(scheme_));
    }

    // Since "x:/item" begins with "x:", the text of a served URI also passes as a volume id. The
    // routing table uses this to test URIs and ids with the same two inputs.
    bool isVolumeID(const String& id) const override {
        log_ += static_cast<char>(std::tolower(letter_));
        return id.toStdString().starts_with(scheme_ + ':');
    }

    P<IFileSystemVolume> getVolume(const IURI*) override { return note(nullptr); }
    P<IFileSystemVolume> getVolumeByID(const String&) override { return note(nullptr); }
    // Both file systems list "shared", so a merge that dropped duplicates would show.
    P<IConstEnum> getVolumeIDs(const String&) override {
        return note(enumerate({letter_ == 'A' ? "a:1" : "b:1", "shared"}));
    }
    int64_t getFreeSpace(const IURI*) override { return note(int64_t{0}); }
    P<IConstEnum> getRootFolders() override { return note(enumerate({letter_ == 'A' ? "a:/" : "b:/"})); }
    P<IConstEnum> getPathHierarchy(const IURI*) override { return note(nullptr); }
    P<IFileObjectCursor> getFolderCursor(const IURI*, const String&) override { return note(nullptr); }
    P<IFileObjectCursor> getShellFolderCursor(const IURI*) override { return note(nullptr); }
    bool isNonFileURI(const IURI*) const override {
        log_ += letter_;
        return true;
    }
    // The hook runs before the lookup and before the upper-case letter is logged. A hook that
    // throws therefore leaves just the lower-case letter in the log, and one that blocks holds the
    // caller inside the manager's call.
    P<IFileObject> getFileObject(const IURI* uri) override {
        if (onGetFileObject)
            onGetFileObject();
        // Items are found by their exact text, so "x:/folder" and "x:/folder/" need an entry each.
        const auto item = items.find(uri->toString().toStdString());
        return note(item == items.end() ? nullptr : item->second);
    }
    // Not null, so that the null which the manager is expected to answer shows that it did not ask
    // here.
    P<IURI> getDefaultIcon() override { return note(makeURI("icon:default")); }
    P<IFileInformation> getFileInformation(const IURI*) override { return note(nullptr); }
    // The zero is a dummy, because note needs a value to return and this method has none.
    void copyFile(const IURI*, const IURI*, bool, IProgressListener*) override { note(0); }
    bool deleteFile(const IURI*, bool) override { return note(true); }
    bool deleteFolder(const IURI*, bool) override { return note(true); }
    bool deleteFolderRecursive(const IURI*, bool) override { return note(true); }
    bool createFolder(const IURI*, bool) override { return note(true); }

    std::map<std::string, P<IFileObject>> items;
    std::function<void()> onGetFileObject;

private:
    // Logs the action and hands its result through. It can be const and still append, since the
    // log is a reference and constness does not reach the string behind it.
    template <class T>
    T note(T result) const {
        log_ += letter_;
        return result;
    }

    std::string& log_;
    char letter_;
    std::string scheme_;
};

class FileSystemManagerTest : public testing::Test {
protected:
    // The order of the calls is the order of age: the file system added last is the newest. The
    // returned pointer lets a test set hooks and items after the manager already has the file
    // system.
    P<CLoggingFileSystem> add(char letter, const char* scheme) {
        P<CLoggingFileSystem> fileSystem = createObject<CLoggingFileSystem>(log, letter, scheme);
        manager->addFileSystem(fileSystem.get());
        return fileSystem;
    }

    // Declared before the manager and so destroyed after it: the file systems that the manager
    // still holds refer to this string.
    std::string log;
    P<IFileSystemManager> manager = createObject<CFileSystemManager>();
};

// What the manager does with a URI that both file systems serve, and with one that neither serves.
struct Route {
    const char* operation;
    std::function<std::string(IFileSystemManager&, const IURI*)> call;
    // The exact log for a served URI: "bB" means that B was asked, agreed and did the work, and
    // that A was not asked at all.
    const char* askedWhenServed;
    // An empty text skips the half of the test that uses the unserved URI.
    const char* answerWhenNotServed;
    // Both letters in lower case, in the order of asking: "ba" starts with the newest file system,
    // "ab" with the oldest.
    const char* askedWhenNotServed;
};

// Turns the two expected errors into text, so that a table can hold answers and errors in one
// column. Any other exception passes through and fails the test.
std::string answerOf(const std::function<std::string()>& call) {
    try {
        return call();
    } catch (const CURITypeNotSupportedError&) {
        return "not supported";
    } catch (const CInvalidVolumeIDError&) {
        return "invalid id";
    }
}

std::string isNull(const auto& pointer) {
    return pointer ? "an object" : "null";
}

std::string yesNo(bool answer) {
    return answer ? "true" : "false";
}

TEST_F(FileSystemManagerTest, SendsEachRequestToTheNewestOrTheOldestFileSystemThatServesIt) {
    using M = IFileSystemManager&;
    // Lookups such as getVolume and getFileObject go to the newest file system first, while
    // isNonFileURI, getFileInformation, the deletes and createFolder go to the oldest first. When
    // nobody serves the URI, the deletes answer false but createFolder throws. A change of
    // direction in the manager shows here as swapped letters.
    const Route routes[] = {
        {"isSupportedURI", [](M m, const IURI* u) { return yesNo(m.isSupportedURI(u)); }, "b", "false", "ba"},
        {"isVolumeID", [](M m, const IURI* u) { return yesNo(m.isVolumeID(u->toString())); }, "b", "false", "ba"},
        {"getVolume", [](M m, const IURI* u) { return isNull(m.getVolume(u)); }, "bB", "not supported", "ba"},
        {"getVolumeByID", [](M m, const IURI* u) { return isNull(m.getVolumeByID(u->toString())); }, "bB", "invalid id",
         "ba"},
        {"getFreeSpace", [](M m, const IURI* u) { return std::to_string(m.getFreeSpace(u)); }, "bB", "not supported",
         "ba"},
        {"getPathHierarchy", [](M m, const IURI* u) { return isNull(m.getPathHierarchy(u)); }, "bB", "not supported",
         "ba"},
        {"getFolderCursor", [](M m, const IURI* u) { return isNull(m.getFolderCursor(u, nullString)); }, "bB",
         "not supported", "ba"},
        {"getShellFolderCursor", [](M m, const IURI* u) { return isNull(m.getShellFolderCursor(u)); }, "bB",
         "not supported", "ba"},
        {"isNonFileURI", [](M m, const IURI* u) { return yesNo(m.isNonFileURI(u)); }, "aA", "not supported", "ab"},
        {"getFileObject", [](M m, const IURI* u) { return isNull(m.getFileObject(u)); }, "bB", "not supported", "ba"},
        {"getFileInformation", [](M m, const IURI* u) { return isNull(m.getFileInformation(u)); }, "aA",
         "not supported", "ab"},
        {"deleteFile", [](M m, const IURI* u) { return yesNo(m.deleteFile(u, false)); }, "aA", "false", "ab"},
        {"deleteFolder", [](M m, const IURI* u) { return yesNo(m.deleteFolder(u, true)); }, "aA", "false", "ab"},
        {"deleteFolderRecursive", [](M m, const IURI* u) { return yesNo(m.deleteFolderRecursive(u, false)); }, "aA",
         "false", "ab"},
        {"createFolder", [](M m, const IURI* u) { return yesNo(m.createFolder(u, false)); }, "aA", "not supported",
         "ab"},
        {"copyFile",
         [](M m, const IURI* u) {
             // Neither file system serves the source, yet the expected log is "bB": the target
             // alone decides who copies, and the source is not asked about.
             m.copyFile(makeURI("elsewhere:/source").get(), u, true, nullptr);
             return std::string("copied");
         },
         "bB", "", ""},
        {"getDefaultIcon", [](M m, const IURI*) { return isNull(m.getDefaultIcon()); }, "", "null", ""},
        {"reservedSlot16", [](M m, const IURI*) { return isNull(m.reservedSlot16(nullptr)); }, "", "null", ""},
    };
    // Both serve the same scheme, so nothing but age can decide between them.
    add('A', "x");
    add('B', "x");
    const P<IURI> served = makeURI("x:/item");
    const P<IURI> foreign = makeURI("y:/item");
    for (const Route& route : routes) {
        SCOPED_TRACE(route.operation);
        log.clear();
        // The result is dropped because the log alone is checked here; the answer is compared just
        // for the unserved URI below.
        route.call(*manager, served.get());
        EXPECT_EQ(log, route.askedWhenServed);
        if (*route.answerWhenNotServed) {
            // Without this the letters of the served call would still stand in front.
            log.clear();
            EXPECT_EQ(answerOf([&] { return route.call(*manager, foreign.get()); }), route.answerWhenNotServed);
            EXPECT_EQ(log, route.askedWhenNotServed);
        }
    }
}

// The lists are joined whole, one file system after the other: A gives "a:1 shared" and B gives
// "b:1 shared", and the second "shared" stays.
TEST_F(FileSystemManagerTest, MergesListsOldestFirstAndKeepsDuplicates) {
    // Asked before any file system is added, the manager must still return an enumeration, since
    // join would call through a null pointer.
    EXPECT_EQ(join(manager->getVolumeIDs(nullString)), "");
    add('A', "a");
    add('B', "b");
    EXPECT_EQ(join(manager->getVolumeIDs(nullString)), "a:1 shared b:1 shared");
    EXPECT_EQ(join(manager->getRootFolders()), "a:/ b:/");
}

TEST_F(FileSystemManagerTest, OnlyTheFirstFileSystemThatServesIsAsked) {
    add('A', "x");
    // A could serve the URI too, but the error of B must reach the caller instead of sending the
    // manager on to A.
    add('B', "x")->onGetFileObject = [] { throw CFileAccessDeniedError(nullptr); };
    EXPECT_THROW(manager->getFileObject(makeURI("x:/item").get()), CFileAccessDeniedError);
    // The hook threw before B could log its upper-case letter, and no "a" follows.
    EXPECT_EQ(log, "b");
}

TEST_F(FileSystemManagerTest, AnswersExistenceSizeAndTimesFromFileObjects) {
    const P<CLoggingFileSystem> fileSystem = add('A', "x");
    // Each item has a size of 7, folders too, so the size error expected for a folder comes from
    // the manager's own check and not from a missing value.
    const auto item = [&](const char* uri, bool isFolder, FakeTimes times = {}) {
        fileSystem->items[uri] = createObject<CFakeFileObject>(makeURI(uri), isFolder, 7, times);
    };
    // As Windows, the file system finds a folder and a file with or without a final "/".
    for (const char* uri : {"x:/folder", "x:/folder/"})
        item(uri, true, {-1999, 1999, 2'000'999});
    for (const char* uri : {"x:/file", "x:/file/"})
        item(uri, false);

    // The final "/" states what the caller means. A file exists, and has a size, only without it;
    // a folder exists only with it. Times need an item of either kind but a URI without the "/",
    // so "x:/folder" has times although folderExists denies it, and "x:/folder/" is the reverse.
    struct Case {
        const char* uri;
        bool fileExists;
        bool folderExists;
        bool hasSize;
        bool hasTimes;
    };
    for (const Case& c : {
             Case{"x:/file", true, false, true, true},
             Case{"x:/file/", false, false, false, false},
             Case{"x:/folder", false, false, false, true},
             Case{"x:/folder/", false, true, false, false},
             Case{"x:/missing", false, false, false, false},
             Case{"", false, false, false, false},
             Case{"y:/foreign", false, false, false, false},
         }) {
        SCOPED_TRACE(c.uri);
        const P<IURI> uri = makeURI(c.uri);
        EXPECT_EQ(manager->fileExists(uri.get()), c.fileExists);
        EXPECT_EQ(manager->folderExists(uri.get()), c.folderExists);
        if (c.hasSize) {
            EXPECT_EQ(manager->getFileSize(uri.get()), 7);
        } else {
            // A folder, a wrong final "/", a missing item and an unserved URI all end in this one
            // error, so a caller cannot tell them apart by its type.
            EXPECT_THROW(manager->getFileSize(uri.get()), CFileNotFoundError);
        }
        if (c.hasTimes) {
            EXPECT_TRUE(manager->getFileTimes(uri.get()));
        } else {
            EXPECT_THROW(manager->getFileTimes(uri.get()), CFileNotFoundError);
        }
    }

    // Microseconds become milliseconds, truncated toward zero.
    const P<IFileTimes> times = manager->getFileTimes(makeURI("x:/folder").get());
    // From -1999, where rounding down would give -2.
    EXPECT_EQ(times->getCreationTime(), -1);
    EXPECT_EQ(times->getLastAccessTime(), 1);
    // From 2'000'999, where rounding to the nearest would give 2001.
    EXPECT_EQ(times->getLastWriteTime(), 2000);

    // Any error of the file system counts as no item.
    fileSystem->onGetFileObject = [] { throw CFileAccessDeniedError(nullptr); };
    // The access error becomes false here and CFileNotFoundError below, while getFileObject lets
    // the same error through, as OnlyTheFirstFileSystemThatServesIsAsked shows.
    EXPECT_FALSE(manager->fileExists(makeURI("x:/file").get()));
    EXPECT_THROW(manager->getFileSize(makeURI("x:/file").get()), CFileNotFoundError);
}

// Notes each event as its number, its kind and the root's text, and checks that the manager passes itself.
class CVolumeWatcher : public CObject, public virtual IFileSystemVolumeListener {
public:
    // The expected sender is a plain pointer that is compared but not followed, so the watcher
    // neither keeps the manager alive nor minds when it is gone.
    CVolumeWatcher(std::string& log, IFileSystem* expected, char number)
        : log_(log), expected_(expected), number_(number) {}

    void onVolumeMounted(IFileSystem* fileSystem, const IURI* root) override { note(fileSystem, '+', root); }
    void onVolumeUnmounted(IFileSystem* fileSystem, const IURI* root) override { note(fileSystem, '-', root); }

    std::function<void()> onEvent;

private:
    void note(IFileSystem* fileSystem, char kind, const IURI* root) {
        EXPECT_EQ(fileSystem, expected_);
        log_ += std::string(1, number_) + kind + root->toString().toStdString() + ' ';
        // Runs after the event is logged, so a watcher that removes itself in the hook still shows
        // up for that event.
        if (onEvent)
            onEvent();
    }

    std::string& log_;
    IFileSystem* expected_;
    char number_;
};

class VolumeListenerTest : public FileSystemManagerTest {
protected:
    P<CVolumeWatcher> watch(char number) { return createObject<CVolumeWatcher>(events, manager.get(), number); }

    std::string events;
    P<IURI> root = makeURI("file:///E:/");
};

// In the file system, `subscriptions` is a running total that does not fall when a listener
// leaves, while the count of `listeners` is the present state. Together they tell a kept
// subscription from a renewed one.
TEST_F(VolumeListenerTest, TheManagerListensToItsFileSystemsOnlyWhileItHasListeners) {
    const P<CLoggingFileSystem> first = add('A', "x");
    const P<CVolumeWatcher> one = watch('1');
    const P<CVolumeWatcher> two = watch('2');

    manager->addVolumeListener(one.get());
    manager->addVolumeListener(two.get());
    // Two listeners of the manager share its one subscription; the second must not subscribe
    // again, or each event would arrive twice.
    EXPECT_EQ(first->subscriptions, 1);
    EXPECT_EQ(first->listeners.getCount(), 1);

    // Added while listeners are present, so the manager has to subscribe to it at once.
    const P<CLoggingFileSystem> second = add('B', "x");
    EXPECT_EQ(second->subscriptions, 1);
    manager->removeVolumeListener(one.get());
    EXPECT_EQ(first->listeners.getCount(), 1);
    // The last listener leaves, and the manager drops its subscription at both file systems.
    manager->removeVolumeListener(two.get());
    EXPECT_EQ(first->listeners.getCount(), 0);
    EXPECT_EQ(second->listeners.getCount(), 0);

    // Nobody listens at this point, so the new file system is left alone until the next listener
    // comes.
    const P<CLoggingFileSystem> third = add('C', "x");
    EXPECT_EQ(third->subscriptions, 0);
    manager->addVolumeListener(one.get());
    EXPECT_EQ(third->subscriptions, 1);
    // The total rises from 1 to 2: the manager had really left and has now come back.
    EXPECT_EQ(first->subscriptions, 2);

    // A file system that is taken out must not keep the manager as its listener, even though the
    // manager still has a listener of its own.
    manager->removeFileSystem(third.get());
    EXPECT_EQ(third->listeners.getCount(), 0);
    // The watcher is a local and ends before the fixture's manager does, so it is taken out first.
    manager->removeVolumeListener(one.get());
}

TEST_F(VolumeListenerTest, EventsReachTheListenersNewestFirstFromTheManager) {
    const P<CLoggingFileSystem> fileSystem = add('A', "x");
    const P<CVolumeWatcher> one = watch('1');
    const P<CVolumeWatcher> three = watch('3');
    int deaths = 0;
    IFileSystemVolumeListener* owned = nullptr;
    {
        const P<CVolumeWatcher> two = watch('2');
        // The probe sits in the function object of the watcher, so `deaths` rises when the watcher
        // itself is destroyed.
        two->onEvent = [probe = createCountedProbe(deaths)] {};
        // Kept to name the listener in the removal below. After the block the test holds no
        // reference of its own, so this pointer is good only as long as the manager keeps the
        // listener.
        owned = two.get();
        manager->addVolumeListener(one.get());
        manager->addOwnedVolumeListener(two.get());
        manager->addVolumeListener(three.get());
    }
    // The last one leaves during its own call; the others still hear of it.
    three->onEvent = [&] { manager->removeVolumeListener(three.get()); };

    // Listener 3 is called first and removes itself while the manager is still going through its
    // listeners; 2 and 1 must be neither skipped nor called twice.
    fileSystem->announce(true, root.get());
    EXPECT_EQ(events, "3+file:///E:/ 2+file:///E:/ 1+file:///E:/ ");
    events.clear();
    fileSystem->announce(false, root.get());
    // Number 3 is gone for good, and the order of the others is unchanged.
    EXPECT_EQ(events, "2-file:///E:/ 1-file:///E:/ ");

    // The manager kept the owned listener alive until now.
    EXPECT_EQ(deaths, 0);
    // The removal releases the last reference, so the listener dies within this call.
    manager->removeVolumeListener(owned);
    EXPECT_EQ(deaths, 1);
    manager->removeVolumeListener(one.get());
    EXPECT_EQ(fileSystem->listeners.getCount(), 0);
    // The probe dies inside a function object in the manager, where the analyzer loses it; `deaths` shows it does die.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
}

TEST_F(VolumeListenerTest, AManagerThatDiesStopsListening) {
    const P<CLoggingFileSystem> fileSystem = add('A', "x");
    const P<CVolumeWatcher> one = watch('1');
    manager->addVolumeListener(one.get());
    ASSERT_EQ(fileSystem->listeners.getCount(), 1);

    // Drops the only reference, with a listener still registered. The destructor has to
    // unsubscribe, or the file system would be left with a pointer to a dead object.
    manager = nullptr;
    EXPECT_EQ(fileSystem->listeners.getCount(), 0);
    // Would call into the destroyed manager if a subscription had stayed behind.
    fileSystem->announce(true, root.get());
    EXPECT_EQ(events, "");
}

// One thread is held inside getFileObject while another calls isNonFileURI, which must not return
// before the first is let go. The promise `entered` tells the test that the first thread is
// inside, and `release` sets it free.
TEST_F(FileSystemManagerTest, IsNonFileURIWaitsForTheLock) {
    const P<CLoggingFileSystem> fileSystem = add('A', "x");
    std::promise<void> entered;
    std::promise<void> release;
    // std::function needs a callable that can be copied, which a plain future would prevent, hence
    // the shared one. The hook may run just once, because a second set_value on the same promise
    // throws.
    fileSystem->onGetFileObject = [&, wait = release.get_future().share()] {
        entered.set_value();
        wait.wait();
    };
    const P<IURI> uri = makeURI("x:/item");
    std::thread holder([&] { manager->getFileObject(uri.get()); });
    // Without this wait the asker could get in before the holder and answer rightly, but too early
    // for the check.
    entered.get_future().wait();

    std::atomic<bool> answered = false;
    std::thread asker([&] {
        manager->isNonFileURI(uri.get());
        answered = true;
    });
    // A slow start of the asker cannot make the test fail, since `answered` is then false as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // An ASSERT would return here and destroy two threads that are not joined, which ends the
    // process.
    EXPECT_FALSE(answered);
    // Has to come before the joins, as both threads wait for it, directly or through the manager's
    // lock.
    release.set_value();
    holder.join();
    asker.join();
    EXPECT_TRUE(answered);
}

// Each file and folder below the scratch folder, with a file's bytes.
std::map<std::string, std::string> listTree(const ScratchFolder& folder) {
    // Sorted by name, so two listings compare equal whatever order the directory iterator takes.
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        const std::string name =
            String::fromWide(entry.path().lexically_relative(folder.path()).native()).toStdString();
        tree[name] = entry.is_directory() ? "folder" : folder.read(name);
    }
    return tree;
}

// A null URI is served by no file system, and none is asked about it; the manager's own answers refuse it.
TEST(FileSystemManagerNullURI, IsServedByNoneOrRefusedWithNothingTouched) {
    using M = IFileSystemManager&;
    const ScratchFolder folder;
    // The file and its folder exist while the two "fresh" targets do not. A copy or move that
    // started before the null was noticed would therefore change the tree.
    const P<IURI> file = folder.write("tree/file.txt", "kept");
    const P<IURI> tree = folder.uri("tree/");
    const P<IURI> fresh = folder.uri("fresh.txt");
    const P<IURI> freshTree = folder.uri("fresh/");
    const IURI* const none = nullptr;
    const auto before = listTree(folder);
    const P<IFileSystemManager> manager = createFileSystemManager();
    // Reads every URI that it is asked about, as a host's own file system may.
    std::string log;
    // This file system is the newest and would crash on a null URI, so the manager has to sort the
    // null out before it asks anyone.
    manager->addFileSystem(createObject<CLoggingFileSystem>(log, 'A', "x").get());

    // Operations that are routed treat null like a URI that nobody serves, with false or "not
    // supported". Those that the manager answers itself, such as getFileSize, copyFile and the
    // moves, throw CInvalidArgError.
    struct Case {
        const char* operation;
        const char* argument;
        std::function<std::string(M)> call;
        const char* answer; // Null: refused.
    };
    // Swallows a result of any type, for operations where only the error matters.
    const auto done = [](auto&&) { return std::string("done"); };
    for (const Case& c : {
             Case{"isSupportedURI", "uri", [&](M m) { return yesNo(m.isSupportedURI(none)); }, "false"},
             Case{"getVolume", "uri", [&](M m) { return done(m.getVolume(none)); }, "not supported"},
             Case{"getFreeSpace", "uri", [&](M m) { return done(m.getFreeSpace(none)); }, "not supported"},
             Case{"getPathHierarchy", "uri", [&](M m) { return done(m.getPathHierarchy(none)); }, "not supported"},
             Case{"getFolderCursor", "uri", [&](M m) { return done(m.getFolderCursor(none, nullString)); },
                  "not supported"},
             Case{"getShellFolderCursor", "uri", [&](M m) { return done(m.getShellFolderCursor(none)); },
                  "not supported"},
             Case{"isNonFileURI", "uri", [&](M m) { return done(m.isNonFileURI(none)); }, "not supported"},
             Case{"getFileObject", "uri", [&](M m) { return done(m.getFileObject(none)); }, "not supported"},
             Case{"getFileInformation", "uri", [&](M m) { return done(m.getFileInformation(none)); }, "not supported"},
             Case{"createFolder", "uri", [&](M m) { return done(m.createFolder(none, false)); }, "not supported"},
             Case{"deleteFile", "uri", [&](M m) { return yesNo(m.deleteFile(none, false)); }, "false"},
             Case{"deleteFolder", "uri", [&](M m) { return yesNo(m.deleteFolder(none, false)); }, "false"},
             Case{"deleteFolderRecursive", "uri", [&](M m) { return yesNo(m.deleteFolderRecursive(none, false)); },
                  "false"},
             Case{"getFileSize", "uri", [&](M m) { return done(m.getFileSize(none)); }, nullptr},
             Case{"getFileTimes", "uri", [&](M m) { return done(m.getFileTimes(none)); }, nullptr},
             Case{"fileExists", "uri", [&](M m) { return yesNo(m.fileExists(none)); }, nullptr},
             Case{"folderExists", "uri", [&](M m) { return yesNo(m.folderExists(none)); }, nullptr},
             Case{"copyFile", "source",
                  [&](M m) {
                      // The other argument is valid in each of these pairs, so the refusal can
                      // only be due to the null one.
                      m.copyFile(none, fresh.get(), true, nullptr);
                      return std::string("done");
                  },
                  nullptr},
             Case{"copyFile", "target",
                  [&](M m) {
                      m.copyFile(file.get(), none, true, nullptr);
                      return std::string("done");
                  },
                  nullptr},
             Case{"moveFile", "source", [&](M m) { return yesNo(m.moveFile(none, fresh.get(), true, nullptr)); },
                  nullptr},
             Case{"moveFile", "target", [&](M m) { return yesNo(m.moveFile(file.get(), none, true, nullptr)); },
                  nullptr},
             Case{"moveFileWithoutProgress", "source",
                  [&](M m) { return yesNo(m.moveFileWithoutProgress(none, fresh.get(), true)); }, nullptr},
             Case{"moveFileWithoutProgress", "target",
                  [&](M m) { return yesNo(m.moveFileWithoutProgress(file.get(), none, true)); }, nullptr},
             Case{"moveFolder", "source", [&](M m) { return yesNo(m.moveFolder(none, freshTree.get(), true)); },
                  nullptr},
             Case{"moveFolder", "target", [&](M m) { return yesNo(m.moveFolder(tree.get(), none, true)); }, nullptr},
         }) {
        const auto call = [&] { return c.call(*manager); };
        // A refusal must name both the method and the argument: for copyFile without a source the
        // message contains "method 'copyFile'" and ends in ": source".
        if (c.answer)
            EXPECT_EQ(answerOf(call), c.answer) << c.operation;
        else
            EXPECT_THAT(call, throwsError<CInvalidArgError>(
                                  testing::AllOf(testing::HasSubstr("method '" + std::string(c.operation) + "'"),
                                                 testing::EndsWith(": " + std::string(c.argument)))))
                << c.operation << " " << c.argument;
    }
    EXPECT_EQ(log, "");
    EXPECT_EQ(listTree(folder), before);
}

TEST(FileSystemManagerCreator, StartsWithTheWindowsFileSystem) {
    const P<IFileSystemManager> manager = createFileSystemManager();
    EXPECT_TRUE(manager->isSupportedURI(makeURI("file:///C:/a.txt").get()));
    // The scheme is recognised in capitals too.
    EXPECT_TRUE(manager->isSupportedURI(makeURI("SHELLID:/AAAA").get()));
    EXPECT_FALSE(manager->isSupportedURI(makeURI("http://host/a.txt").get()));
    // A path without a scheme is refused, even though it names a drive.
    EXPECT_FALSE(manager->isSupportedURI(makeURI("/C:/a.txt").get()));
    EXPECT_TRUE(manager->isVolumeID("osfs:C"));
    EXPECT_FALSE(manager->isNonFileURI(makeURI("file:///C:/a.txt").get()));
    // The shared manager is one object: each call has to return the same pointer.
    EXPECT_EQ(getFileSystemManager().get(), getFileSystemManager().get());
}

} // namespace
} // namespace tavo
