#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/thread/KernelHandle.h"
#include "data/filesystem/CFileSystemManager.h"
#include "data/filesystem/StreamCopy.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/FakeFileSystems.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"

namespace tavo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Notes each report, and answers as `answer` says for the report's number, counted from 1.
class CProgressLog : public CObject, public virtual IProgressListener {
public:
    explicit CProgressLog(std::function<bool(int)> answer = [](int) { return true; }) : answer_(std::move(answer)) {}

    bool onProgress(int64_t done, int64_t total) override {
        reports.emplace_back(done, total);
        return answer_(std::ssize(reports));
    }

    std::vector<std::pair<int64_t, int64_t>> reports;

private:
    std::function<bool(int)> answer_;
};

P<CProgressLog> stopAt(int report) {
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
    const std::vector<uint8_t> bytes(65537, 'x');
    {
        CByteVectorStream in(bytes);
        CCountingStream out;
        const P<CProgressLog> progress = createObject<CProgressLog>();
        EXPECT_TRUE(copyStream(&in, &out, progress.get()));
        EXPECT_THAT(progress->reports, ElementsAre(Pair(65536, 65537), Pair(65537, 65537)));
        EXPECT_EQ(out.writes, 2);
        EXPECT_EQ(out.bytes, bytes);
        EXPECT_FALSE(in.isClosed() || out.isClosed());
    }
    {
        CByteVectorStream in(bytes);
        CCountingStream out;
        EXPECT_FALSE(copyStream(&in, &out, stopAt(2).get(), 0));
        EXPECT_EQ(out.bytes.size(), 65536U);
    }
    {
        CByteVectorStream in;
        CCountingStream out;
        const P<CProgressLog> progress = createObject<CProgressLog>();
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
    EXPECT_THAT(progress->reports, ElementsAre(Pair(3, 3)));

    const P<IURI> empty = folder.write("empty", "");
    manager->copyFile(empty.get(), target.get(), true, progress.get());
    EXPECT_EQ(folder.read("target.bin"), "");
    EXPECT_EQ(progress->reports.size(), 1U);
}

TEST_F(FileCopyTest, AStoppedStreamCopyLeavesNoTargetAndIsNoError) {
    manager->copyFile(source.get(), target.get(), false, stopAt(1).get());
    EXPECT_FALSE(folder.exists("target.bin"));
    EXPECT_THAT(disk->deletions, ElementsAre(target->toString().toStdString()));
}

// No file system serves a disk path without a scheme, but the disk's streams write it, and remove it.
TEST_F(FileCopyTest, AStoppedCopyToAPathWithoutASchemeLeavesNoneOfIt) {
    const P<IURI> big = folder.write("big.bin", std::string(65537, 'x'));
    const P<IURI> schemeless = makeURIFromPath(nullString, target->getPath());
    for (const int report : {1, 2}) {
        manager->copyFile(big.get(), schemeless.get(), false, stopAt(report).get());
        EXPECT_FALSE(folder.exists("target.bin")) << report;
        EXPECT_FALSE(manager->moveFile(big.get(), schemeless.get(), false, stopAt(report).get()));
        EXPECT_FALSE(folder.exists("target.bin")) << report;
        EXPECT_EQ(folder.read("big.bin").size(), 65537U);
    }
}

TEST_F(FileCopyTest, AFileSystemThatCopiesGetsTheWholeCall) {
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
    EXPECT_THROW(manager->copyFile(folderURI("a").get(), target.get(), true, nullptr), CInvalidArgError);
    EXPECT_THROW(manager->copyFile(createObject<CURI>().get(), target.get(), true, nullptr), CInvalidArgError);
}

TEST_F(FileCopyTest, MovingAFileDeletesTheSourceToTheBinOnceTheTargetIsThere) {
    EXPECT_TRUE(manager->moveFileWithoutProgress(source.get(), target.get(), false));
    EXPECT_EQ(folder.read("target.bin"), "new");
    EXPECT_FALSE(folder.exists("source.bin"));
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
    EXPECT_THROW(manager->moveFile(source.get(), source.get(), true, nullptr), CError);
    EXPECT_EQ(folder.read("source.bin"), "new");
}

class FolderMoveTest : public FileCopyTest {
protected:
    FolderMoveTest() {
        for (const char* name : {"tree/a b#%.txt", "tree/\xC3\xA9/x", "tree/\xE4\xB8\xAD\xE6\x96\x87/y/z.txt"})
            folder.write(name, name);
        folder.write("old/stale", "stale");
    }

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
    EXPECT_EQ(disk->deletions.back(), tree->toString().toStdString() + " to the bin");
}

TEST_F(FolderMoveTest, AnEntryGoesToItsOwnNameInTheTarget) {
    // As a shell item's folder hands out file URIs, so the entries are not written as the source is.
    const P<IURI> alias = makeURIFromComponents("alias", tree->getAuthority(), tree->getPath());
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
    EXPECT_EQ(disk->deletions.front(), old->toString().toStdString());
}

TEST_F(FolderMoveTest, RefusesFoldersThatAreTheSameOrHoldEachOther) {
    const P<IURI> inside = folderURI("tree/\xC3\xA9");
    const P<IURI> sameInOtherCase = createObject<CURI>("FILE" + tree->toString().substring(4));
    for (const auto& [from, to] : {std::pair{tree, tree}, {tree, sameInOtherCase}, {tree, inside}, {inside, tree}}) {
        SCOPED_TRACE(from->toString().toStdString() + " to " + to->toString().toStdString());
        const auto move = [&, &from = from, &to = to] { manager->moveFolder(from.get(), to.get(), true); };
        EXPECT_THAT(move, throwsError<CFileError>(HasSubstr("Error moving folder")));
        expectTreeAt("tree");
    }
    EXPECT_TRUE(disk->deletions.empty());
}

TEST_F(FolderMoveTest, ASourceThatCannotBeListedLeavesTheTargetAsItWas) {
    const P<IURI> old = folderURI("old");
    EXPECT_THROW(manager->moveFolder(folderURI("missing").get(), old.get(), true), CFileNotFoundError);
    EXPECT_THROW(manager->moveFolder(makeURIFromPath(nullString, tree->getPath()).get(), old.get(), true),
                 CFileNotFoundError);
    disk->unreadable.insert(tree->toString().toStdString());
    EXPECT_THROW(manager->moveFolder(tree.get(), old.get(), true), CFileAccessDeniedError);
    EXPECT_EQ(folder.read("old/stale"), "stale");
    EXPECT_TRUE(disk->deletions.empty());
}

TEST_F(FolderMoveTest, AFileThatCannotBeCopiedStopsTheMoveAndKeepsTheSource) {
    const win32::KernelHandle locked(
        CreateFileW(folder.path("tree/a b#%.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(locked);
    EXPECT_THAT([&] { manager->moveFolder(tree.get(), folderURI("moved").get(), false); },
                throwsError<CFileError>("Error moving folder '" + tree->toString().toStdString() + "' to '" +
                                        folderURI("moved")->toString().toStdString() + "'."));
    EXPECT_TRUE(disk->deletions.empty());
}

TEST_F(FolderMoveTest, AnEntryCannotLeadOutOfTheTarget) {
    // Windows reads a backslash as a separator: joined to the target, this name is the scratch folder itself.
    disk->strayFolders = {"..\\.."};
    EXPECT_THROW(manager->moveFolder(tree.get(), folderURI("old/new").get(), true), CFileError);
    EXPECT_EQ(folder.read("old/stale"), "stale");
    expectTreeAt("tree");
}

} // namespace
} // namespace tavo
