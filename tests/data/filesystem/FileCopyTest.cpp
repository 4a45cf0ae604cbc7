/*
 * Checks how the file system manager copies and moves files and moves folders, and the
 * copyStream() loop by itself. The disk file system is a fake over a real scratch folder, and
 * notes what it is told to delete, with " to the bin" after what goes there. Unless copiesItself
 * is set, it leaves copying to the streams, where the listener is asked after each read and before
 * the write. A listener that answers false ends the operation quietly, while an error reaches the
 * caller. The later fixtures build on FileCopyTest, one adding a source that fails midway, the
 * other two folder trees.
 */
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/error/Win32Error.h"
#include "core/thread/KernelHandle.h"
#include "data/filesystem/CFileSystemManager.h"
#include "data/filesystem/StreamCopy.h"
#include "data/stream/CStreamFactoryBase.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/FakeFileSystems.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnixTools.h"

namespace tavo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Notes each report, and answers as `answer` says for the report's number, counted from 1.
class CProgressLog : public CObject, public virtual IProgressListener {
public:
    // Without an argument, the listener lets the operation run to its end.
    explicit CProgressLog(std::function<bool(int)> answer = [](int) { return true; }) : answer_(std::move(answer)) {}

    bool onProgress(int64_t done, int64_t total) override {
        // Noted before the answer is worked out, so the first report has number 1, and a report
        // that is refused or that throws is in the list too.
        reports.emplace_back(done, total);
        return answer_(std::ssize(reports));
    }

    std::vector<std::pair<int64_t, int64_t>> reports;

private:
    std::function<bool(int)> answer_;
};

P<CProgressLog> stopAt(int report) {
    // Agrees to the reports before the given one and answers false from there on, so stopAt(1)
    // never agrees.
    return createObject<CProgressLog>([report](int number) { return number < report; });
}

// Counts the writes that reach it.
class CCountingStream : public CByteVectorStream {
public:
    void write(const void* data, int count) override {
        ++writes;
        CByteVectorStream::write(data, count);
    }

    int writes = 0;
};

TEST(StreamCopy, ReportsThePositionAfterEachReadAndStopsBeforeWriting) {
    // One byte more than a buffer of 65536, so the copy takes two reads, with a report and a write
    // for each.
    const std::vector<uint8_t> bytes(65537, 'x');
    {
        CByteVectorStream in(bytes);
        CCountingStream out;
        const P<CProgressLog> progress = createObject<CProgressLog>();
        EXPECT_TRUE(copyStream(&in, &out, progress.get()));
        EXPECT_THAT(progress->reports, ElementsAre(Pair(65536, 65537), Pair(65537, 65537)));
        EXPECT_EQ(out.writes, 2);
        EXPECT_EQ(out.bytes, bytes);
        // Closing the streams is left to the caller.
        EXPECT_FALSE(in.isClosed() || out.isClosed());
    }
    {
        CByteVectorStream in(bytes);
        CCountingStream out;
        EXPECT_FALSE(copyStream(&in, &out, stopAt(2).get(), 0));
        // At the second report the last byte has been read but not written, so the output ends
        // with the first buffer.
        EXPECT_EQ(out.bytes.size(), 65536U);
    }
    {
        CByteVectorStream in;
        CCountingStream out;
        const P<CProgressLog> progress = createObject<CProgressLog>();
        // An empty source counts as a completed copy: the answer is true, although nothing is
        // reported or written.
        EXPECT_TRUE(copyStream(&in, &out, progress.get(), 3));
        EXPECT_TRUE(progress->reports.empty());
        EXPECT_EQ(out.writes, 0);
    }
}

class FileCopyTest : public testing::Test {
protected:
    FileCopyTest() { manager->addFileSystem(disk.get()); }

    // The folder's URI with a final "/".
    P<IURI> folderURI(std::string_view name) const { return folder.uri(std::string(name) + '/'); }

    // Declared before source and target, which are made from it, and therefore destroyed after
    // them.
    ScratchFolder folder;
    P<CDiskFileSystem> disk = createObject<CDiskFileSystem>();
    P<IFileSystemManager> manager = createObject<CFileSystemManager>();
    P<IURI> source = folder.write("source.bin", "new");
    P<IURI> target = folder.uri("target.bin");
};

TEST_F(FileCopyTest, CopiesThroughStreamsWhenTheFileSystemCannot) {
    const P<CProgressLog> progress = createObject<CProgressLog>();
    manager->copyFile(source.get(), target.get(), false, progress.get());
    EXPECT_EQ(folder.read("target.bin"), "new");
    // The three bytes fit into one read, hence a single report.
    EXPECT_THAT(progress->reports, ElementsAre(Pair(3, 3)));

    const P<IURI> empty = folder.write("empty", "");
    manager->copyFile(empty.get(), target.get(), true, progress.get());
    EXPECT_EQ(folder.read("target.bin"), "");
    // The empty file adds no report; the one counted here is from the first copy.
    EXPECT_EQ(progress->reports.size(), 1U);
}

TEST_F(FileCopyTest, AStoppedStreamCopyLeavesNoTargetAndIsNoError) {
    manager->copyFile(source.get(), target.get(), false, stopAt(1).get());
    EXPECT_FALSE(folder.exists("target.bin"));
    // What was begun of the target is deleted through the file system and for good, as the entry
    // lacks the ending for the bin.
    EXPECT_THAT(disk->deletions, ElementsAre(target->toString().toStdString()));
}

// No file system serves a disk path without a scheme, but the disk's streams write it, and remove it.
TEST_F(FileCopyTest, AStoppedCopyToAPathWithoutASchemeLeavesNoneOfIt) {
    const P<IURI> big = folder.write("big.bin", std::string(65537, 'x'));
    const P<IURI> schemeless = makeURIFromPath(nullString, target->getPath());
    // At the first report nothing is written yet; at the second, 65536 of the 65537 bytes are.
    // Overwriting is not allowed here, so a rest left by one call would also make the next one
    // fail.
    for (const int report : {1, 2}) {
        manager->copyFile(big.get(), schemeless.get(), false, stopAt(report).get());
        EXPECT_FALSE(folder.exists("target.bin")) << report;
        EXPECT_FALSE(manager->moveFile(big.get(), schemeless.get(), false, stopAt(report).get()));
        EXPECT_FALSE(folder.exists("target.bin")) << report;
        EXPECT_EQ(folder.read("big.bin").size(), 65537U);
    }
}

// Fails at its second read, as a stream from the network may when the line is cut.
class CCutOffStream : public CByteVectorStream {
public:
    using CByteVectorStream::CByteVectorStream;

    // The first read succeeds, so that the failure comes when part of the copy is already made.
    int read(void* buffer, int count) override {
        if (++reads_ > 1)
            throw CError("The line was cut.");
        return CByteVectorStream::read(buffer, count);
    }

private:
    int reads_ = 0;
};

// Opens every "cut" URI as such a stream of four buffers and a byte.
class CCutOffFactory : public CStreamFactoryBase {
public:
    // Null says that this factory does not serve the URI, which leaves ordinary files to the other
    // factories.
    P<IInStream> tryOpenInStream(const IURI* uri, ShareMode) override {
        if (!uri->isScheme("cut"))
            return nullptr;
        return createObject<CCutOffStream>(std::string(4 * kStreamCopyBufferSize + 1, 'c'));
    }
    // This factory offers plain reading only, which is all that a copy needs of its source.
    P<ISeekableInStream> tryOpenSeekableInStream(const IURI*, ShareMode) override { return nullptr; }
    P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI*, ShareMode, OpenMode, bool) override { return nullptr; }
    P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI*, ShareMode, OpenMode, bool) override { return nullptr; }
};

class StagedCopyTest : public FileCopyTest {
protected:
    // The stream manager does not belong to the fixture, so the destructor has to take the factory
    // out again, or it would still be there for later tests. That happens before the cutOff member
    // is released.
    StagedCopyTest() { getStreamManager()->addFactory(cutOff.get()); }
    ~StagedCopyTest() override { getStreamManager()->removeFactory(cutOff.get()); }

    // All that the folder holds, so that a file left beside the target shows.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found.push_back(entry.path().filename().string());
        // A directory iterator promises no order, and the tests compare with a sorted list.
        std::ranges::sort(found);
        return found;
    }

    // The bytes of a short file, and the size and first byte of a long one.
    std::string contentOf(std::string_view name) const {
        if (!folder.exists(name))
            return "(none)";
        const std::string bytes = folder.read(name);
        // An empty file gives an empty string, which differs from the "(none)" of a missing one.
        // front() is reached only with more than 16 bytes, so it has a byte to give.
        return bytes.size() <= 16 ? bytes : std::to_string(bytes.size()) + " bytes of " + bytes.front();
    }

    // A copy, or a move, with overwrite; a copy answers true.
    bool copyOrMove(bool move, const IURI* from, const IURI* to, IProgressListener* progress) {
        if (move)
            return manager->moveFile(from, to, true, progress);
        manager->copyFile(from, to, true, progress);
        return true;
    }

    const P<CCutOffFactory> cutOff = createObject<CCutOffFactory>();
    // No file system serves a disk path without a scheme: only the streams write it.
    const P<IURI> schemeless = makeURIFromPath(nullString, target->getPath());
};

// How a copy ends before its new target is whole. Of four buffers and a byte, the fourth report is not the last.
struct Ending {
    const char* label;
    // Reports count from 1, so a 0 here or in throwAt matches none of them.
    int stopAt = 0;  // the listener answers false to this report
    int throwAt = 0; // the listener throws at this report
    bool cutSource = false;
};
// All of the bytes take five reads. At the second report one full buffer has been passed on, at
// the fourth three, so the endings cover a copy with nothing, little and much of it written.
const Ending endings[] = {
    {"stopped at the first report", 1},
    {"stopped at the second report", 2},
    {"stopped at the fourth report", 4},
    {"a listener that throws at the second report", 0, 2},
    {"a source cut off at its second read", 0, 0, true},
};

TEST_F(StagedCopyTest, ACopyOrMoveThatEndsEarlyKeepsTheTargetItWasToReplace) {
    const std::string bytes(4 * kStreamCopyBufferSize + 1, 'n');
    // Each ending is tried with both forms of the target, and as a copy and as a move. Both files
    // are written anew each time, so that no round depends on what the one before it left.
    for (const Ending& ending : endings) {
        for (const P<IURI>& to : {target, schemeless}) {
            for (const bool move : {false, true}) {
                SCOPED_TRACE(std::string(move ? "move, " : "copy, ") + ending.label + ", to " +
                             to->toString().toStdString());
                const P<IURI> written = folder.write("source.bin", bytes);
                // The "cut" stream is as long as source.bin, which is only a bystander in those
                // rounds and must stay as it is.
                const P<IURI> from = ending.cutSource ? createObject<CURI>(String("cut:/big")) : written;
                folder.write("target.bin", "old");
                const P<CProgressLog> progress = createObject<CProgressLog>([&](int report) {
                    if (report == ending.throwAt)
                        throw CError("The listener failed.");
                    return report != ending.stopAt;
                });
                if (ending.stopAt) {
                    // A stopped copy simply returns, for which the helper answers true, while a
                    // stopped move answers false itself.
                    EXPECT_EQ(copyOrMove(move, from.get(), to.get(), progress.get()), !move);
                    // No report may follow the one that was refused.
                    EXPECT_EQ(std::ssize(progress->reports), ending.stopAt);
                } else {
                    EXPECT_THROW(copyOrMove(move, from.get(), to.get(), progress.get()), CError);
                }
                EXPECT_EQ(contentOf("target.bin"), "old");
                EXPECT_THAT(names(), ElementsAre("source.bin", "target.bin"));
                EXPECT_EQ(contentOf("source.bin"), "262145 bytes of n");
            }
        }
    }
}

TEST_F(StagedCopyTest, ACompletedCopyOrMoveReplacesTheTargetAndLeavesNothingBeside) {
    for (const P<IURI>& to : {target, schemeless}) {
        for (const bool move : {false, true}) {
            SCOPED_TRACE(std::string(move ? "move to " : "copy to ") + to->toString().toStdString());
            folder.write("source.bin", "new");
            // Longer than the new text, so a target that was written over without being shortened
            // would show a tail of the old one.
            folder.write("target.bin", "old, and longer");
            const P<CProgressLog> progress = createObject<CProgressLog>();
            // No file system tells that a path without a scheme is there: a move to one keeps its source.
            const bool moved = move && to == target;
            // Of the four rounds, only the move to the path without a scheme answers false,
            // although the new bytes arrive there as well.
            EXPECT_EQ(copyOrMove(move, source.get(), to.get(), progress.get()), !move || moved);
            EXPECT_THAT(progress->reports, ElementsAre(Pair(3, 3)));
            EXPECT_EQ(contentOf("target.bin"), "new");
            const std::vector<std::string> left =
                moved ? std::vector<std::string>{"target.bin"} : std::vector<std::string>{"source.bin", "target.bin"};
            EXPECT_EQ(names(), left);
        }
    }
}

// As a target that another opener holds has always kept the copy from writing it, it keeps the copy from replacing
// it, even where the opener would let it go: before the first report, with the error of the open.
TEST_F(StagedCopyTest, ATargetThatAnotherHoldsOpenStopsTheCopyBeforeItStarts) {
    folder.write("target.bin", "old");
    // This handle shares reading, writing and deleting, so it forbids nothing. The sharing
    // violation can come only from the copy's own open, which does not put up with another reader.
    const win32::KernelHandle held(CreateFileW(folder.path("target.bin").c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    for (const P<IURI>& to : {target, schemeless}) {
        SCOPED_TRACE(to->toString().toStdString());
        const P<CProgressLog> progress = createObject<CProgressLog>();
        // The expected text is fetched from the system, as its wording depends on the system's
        // language.
        EXPECT_THAT([&] { manager->copyFile(source.get(), to.get(), true, progress.get()); },
                    throwsError<CError>(HasSubstr(win32::getSystemErrorText(ERROR_SHARING_VIOLATION).toStdString())));
        EXPECT_TRUE(progress->reports.empty());
        EXPECT_EQ(contentOf("target.bin"), "old");
        EXPECT_THAT(names(), ElementsAre("source.bin", "target.bin"));
    }
}

// The links are made on the Unix side, where Wine cannot make them. A link is an item of its own, which the new file
// replaces; a second name of a file is that file, which takes the new bytes under both names.
TEST_F(StagedCopyTest, AMoveOntoALinkReplacesTheLinkAndKeepsWhatItLeadsTo) {
    struct Case {
        const char* label;
        const char* make;
        const char* realAfterwards;
    };
    const Case cases[] = {
        {"a link", "ln -s real.bin target.bin", "old"},
        {"a second name", "ln real.bin target.bin", "new"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        // Both names are cleared first, since ln refuses a name that exists. printf adds no line
        // end, so real.bin holds exactly "old".
        runUnix(folder, std::string("rm -f real.bin target.bin && printf old >real.bin && ") + each.make);
        folder.write("source.bin", "new");
        // A stopped move comes first and may change nothing under any name, not even in the second
        // case, where the finished move does reach the shared file.
        EXPECT_FALSE(manager->moveFile(source.get(), target.get(), true, stopAt(1).get()));
        EXPECT_EQ(contentOf("real.bin"), "old");
        EXPECT_EQ(contentOf("target.bin"), "old");
        EXPECT_EQ(contentOf("source.bin"), "new");

        EXPECT_TRUE(manager->moveFile(source.get(), target.get(), true, nullptr));
        EXPECT_EQ(contentOf("target.bin"), "new");
        EXPECT_EQ(contentOf("real.bin"), each.realAfterwards);
        // Reading target.bin follows a link, so its content cannot tell a file from a link to one;
        // test -L looks at the name itself.
        EXPECT_EQ(runUnix(folder, "test -L target.bin && echo link || echo file"), "file\n");
        EXPECT_THAT(names(), ElementsAre("real.bin", "target.bin"));
    }
}

TEST_F(FileCopyTest, AFileSystemThatCopiesGetsTheWholeCall) {
    // From here the disk does the copying, so the overwrite flag has to reach it: with false it
    // refuses, with true it replaces the file.
    disk->copiesItself = true;
    folder.write("target.bin", "old");
    EXPECT_THROW(manager->copyFile(source.get(), target.get(), false, nullptr), CFileError);
    EXPECT_EQ(folder.read("target.bin"), "old");
    manager->copyFile(source.get(), target.get(), true, nullptr);
    EXPECT_EQ(folder.read("target.bin"), "new");
}

TEST_F(FileCopyTest, AnExistingTargetIsKeptUnlessItMayBeOverwritten) {
    // Without a scheme no file system knows the target, but the disk's streams write it all the same.
    const P<IURI> schemeless = makeURIFromPath(nullString, target->getPath());
    for (const P<IURI>& uri : {target, schemeless}) {
        SCOPED_TRACE(uri->toString().toStdString());
        // Written in each round, as the round before ends with "new" in the file.
        folder.write("target.bin", "keep");
        EXPECT_THAT([&] { manager->copyFile(source.get(), uri.get(), false, nullptr); },
                    throwsError<CFileError>(HasSubstr("The file already exists.")));
        EXPECT_EQ(folder.read("target.bin"), "keep");
        manager->copyFile(source.get(), uri.get(), true, nullptr);
        EXPECT_EQ(folder.read("target.bin"), "new");
    }
}

TEST_F(FileCopyTest, ASourceThatCannotBeReadLeavesTheTargetAsItWas) {
    folder.write("target.bin", "keep");
    // Overwriting is allowed here, so the old bytes survive only if the missing source is noticed
    // before the target is touched.
    EXPECT_THROW(manager->copyFile(folder.uri("missing").get(), target.get(), true, nullptr), CFileNotFoundError);
    EXPECT_EQ(folder.read("target.bin"), "keep");
}

// Serves shell items, but cannot copy to one.
class CShellStub : public CFileSystemStub {
public:
    bool isSupportedURI(const IURI* uri) const override { return uri->isScheme("shellid"); }
    P<IFileObject> getFileObject(const IURI*) override { return nullptr; }
};

TEST_F(FileCopyTest, TheStreamsTakeOverFromAFileSystemThatCannotCopy) {
    // No stream factory opens a shell item.
    manager->addFileSystem(createObject<CShellStub>().get());
    EXPECT_THROW(manager->copyFile(source.get(), createObject<CURI>(String("shellid:/AAAA")).get(), true, nullptr),
                 CFileNotFoundError);
    // A URI with a final "/" names a folder, and an empty one names nothing. Both are refused as
    // arguments: folder "a" does not exist either, yet the error is not the one for a missing
    // file.
    EXPECT_THROW(manager->copyFile(folderURI("a").get(), target.get(), true, nullptr), CInvalidArgError);
    EXPECT_THROW(manager->copyFile(createObject<CURI>().get(), target.get(), true, nullptr), CInvalidArgError);
}

TEST_F(FileCopyTest, MovingAFileDeletesTheSourceToTheBinOnceTheTargetIsThere) {
    EXPECT_TRUE(manager->moveFileWithoutProgress(source.get(), target.get(), false));
    EXPECT_EQ(folder.read("target.bin"), "new");
    EXPECT_FALSE(folder.exists("source.bin"));
    // The source is the only thing deleted, and it goes to the bin, whereas the rest of a stopped
    // copy is deleted for good.
    EXPECT_THAT(disk->deletions, ElementsAre(source->toString().toStdString() + " to the bin"));
}

TEST_F(FileCopyTest, AStoppedMoveKeepsTheSource) {
    EXPECT_FALSE(manager->moveFile(source.get(), target.get(), false, stopAt(1).get()));
    EXPECT_EQ(folder.read("source.bin"), "new");
    EXPECT_FALSE(folder.exists("target.bin"));

    // A file system's own copy may stop with the old target still in place.
    disk->copiesItself = true;
    folder.write("target.bin", "old");
    EXPECT_FALSE(manager->moveFile(source.get(), target.get(), true, stopAt(1).get()));
    EXPECT_EQ(folder.read("source.bin"), "new");
    EXPECT_EQ(folder.read("target.bin"), "old");
}

TEST_F(FileCopyTest, MovingAFileOntoItselfKeepsIt) {
    // Copying and then deleting the source would destroy the only file, so the move has to refuse
    // even with overwrite allowed.
    EXPECT_THROW(manager->moveFile(source.get(), source.get(), true, nullptr), CError);
    EXPECT_EQ(folder.read("source.bin"), "new");
}

class FolderMoveTest : public FileCopyTest {
protected:
    // Each file holds its own path as its content, so a file that lands under a wrong name is
    // noticed. A "#" or "%" has a meaning of its own in a URI, other names go beyond ASCII, and
    // one file lies two folders deep. The "old" tree is there to be replaced.
    FolderMoveTest() {
        for (const char* name : {"tree/a b#%.txt", "tree/\xC3\xA9/x", "tree/\xE4\xB8\xAD\xE6\x96\x87/y/z.txt"})
            folder.write(name, name);
        folder.write("old/stale", "stale");
    }

    // The root comes without a final "/". The contents keep the path from before the move, so
    // "moved/a b#%.txt" has to hold "tree/a b#%.txt".
    void expectTreeAt(std::string_view root) const {
        for (const char* name : {"/a b#%.txt", "/\xC3\xA9/x", "/\xE4\xB8\xAD\xE6\x96\x87/y/z.txt"})
            EXPECT_EQ(folder.read(std::string(root) + name), "tree" + std::string(name));
    }

    P<IURI> tree = folderURI("tree");
};

TEST_F(FolderMoveTest, MovesATreeWithNestedFoldersAndOddNames) {
    EXPECT_TRUE(manager->moveFolder(tree.get(), folderURI("moved").get(), false));
    expectTreeAt("moved");
    EXPECT_FALSE(folder.exists("tree"));
    // The last deletion names the source folder as a whole, so nothing is deleted after it.
    EXPECT_EQ(disk->deletions.back(), tree->toString().toStdString() + " to the bin");
}

TEST_F(FolderMoveTest, AnEntryGoesToItsOwnNameInTheTarget) {
    // As a shell item's folder hands out file URIs, so the entries are not written as the source is.
    const P<IURI> alias = makeURIFromComponents("alias", tree->getAuthority(), tree->getPath());
    // The place of an entry thus has to come from its own name, as cutting the source's text off
    // the entry's URI would not fit.
    EXPECT_TRUE(manager->moveFolder(alias.get(), folderURI("moved").get(), true));
    expectTreeAt("moved");
    EXPECT_FALSE(folder.exists("tree"));
}

TEST_F(FolderMoveTest, OverwritingReplacesTheTargetTree) {
    const P<IURI> old = folderURI("old");
    EXPECT_THAT([&] { manager->moveFolder(tree.get(), old.get(), false); },
                throwsError<CFileError>(HasSubstr("The folder already exists.")));
    EXPECT_EQ(folder.read("old/stale"), "stale");
    expectTreeAt("tree");

    EXPECT_TRUE(manager->moveFolder(tree.get(), old.get(), true));
    expectTreeAt("old");
    EXPECT_FALSE(folder.exists("old/stale"));
    // The old target is deleted first, and for good, so that none of its files are mixed into the
    // new tree.
    EXPECT_EQ(disk->deletions.front(), old->toString().toStdString());
}

TEST_F(FolderMoveTest, RefusesFoldersThatAreTheSameOrHoldEachOther) {
    const P<IURI> inside = folderURI("tree/\xC3\xA9");
    // The first four characters are the scheme, whose case means nothing in a URI, so this is the
    // same folder under a different text.
    const P<IURI> sameInOtherCase = createObject<CURI>("FILE" + tree->toString().substring(4));
    // An overwriting move deletes the target first and the source last. If the two are the same,
    // or the target holds the source, the first deletion would take the source along; if the
    // target lies inside the source, the last one would take the new copy.
    for (const auto& [from, to] : {std::pair{tree, tree}, {tree, sameInOtherCase}, {tree, inside}, {inside, tree}}) {
        SCOPED_TRACE(from->toString().toStdString() + " to " + to->toString().toStdString());
        // The captures give the structured bindings new names, as C++17 does not let a lambda
        // capture the bindings themselves.
        const auto move = [&, &from = from, &to = to] { manager->moveFolder(from.get(), to.get(), true); };
        EXPECT_THAT(move, throwsError<CFileError>(HasSubstr("Error moving folder")));
        expectTreeAt("tree");
    }
    EXPECT_TRUE(disk->deletions.empty());
}

TEST_F(FolderMoveTest, ASourceThatCannotBeListedLeavesTheTargetAsItWas) {
    const P<IURI> old = folderURI("old");
    // The source has to be listed before the old tree is deleted, or a failed overwrite would lose
    // it. The three sources fail in different ways: a folder that is missing, a path that no file
    // system serves, and a folder whose listing is refused.
    EXPECT_THROW(manager->moveFolder(folderURI("missing").get(), old.get(), true), CFileNotFoundError);
    EXPECT_THROW(manager->moveFolder(makeURIFromPath(nullString, tree->getPath()).get(), old.get(), true),
                 CFileNotFoundError);
    disk->unreadable.insert(tree->toString().toStdString());
    EXPECT_THROW(manager->moveFolder(tree.get(), old.get(), true), CFileAccessDeniedError);
    EXPECT_EQ(folder.read("old/stale"), "stale");
    EXPECT_TRUE(disk->deletions.empty());
}

TEST_F(FolderMoveTest, AFileThatCannotBeCopiedStopsTheMoveAndKeepsTheSource) {
    // A share mode of 0 makes other attempts to read the file fail for as long as the handle
    // lives, here to the end of the test.
    const win32::KernelHandle locked(
        CreateFileW(folder.path("tree/a b#%.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(locked);
    // The message names the two folders of the call, not the file that failed.
    EXPECT_THAT([&] { manager->moveFolder(tree.get(), folderURI("moved").get(), false); },
                throwsError<CFileError>("Error moving folder '" + tree->toString().toStdString() + "' to '" +
                                        folderURI("moved")->toString().toStdString() + "'."));
    EXPECT_TRUE(disk->deletions.empty());
}

TEST_F(FolderMoveTest, AnEntryCannotLeadOutOfTheTarget) {
    // Windows reads a backslash as a separator: joined to the target, this name is the scratch folder itself.
    disk->strayFolders = {"..\\.."};
    // The two folders of the call are acceptable in themselves, so the refusal has to come from a
    // check of the entries that the disk lists.
    EXPECT_THROW(manager->moveFolder(tree.get(), folderURI("old/new").get(), true), CFileError);
    EXPECT_EQ(folder.read("old/stale"), "stale");
    expectTreeAt("tree");
}

} // namespace
} // namespace tavo
