/*
 * Runs the library's manager against real files in a scratch folder, to check that its answers,
 * copies and moves hold on the disk and not just with fakes. Files are written through the folder
 * helper, changed through the manager and read back through the helper, so the manager does not
 * confirm its own work. File names with reserved and non-ASCII characters test the way from URI to
 * path and back.
 */
#include <windows.h>

#include "data/filesystem/IFileSystemManager.h"
#include "data/system/ITimeManager.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"

namespace tavo {
namespace {

constexpr int64_t kMillisecondsPerMinute = 60'000;

// The manager as the library makes it, over the Windows file system.
class WindowsFileSystemTest : public testing::Test {
protected:
    // Adds the final "/" that the manager needs to take a URI for a folder.
    P<IURI> folderURI(std::string_view name) const { return folder.uri(std::string(name) + '/'); }

    ScratchFolder folder;
    P<IFileSystemManager> manager = createFileSystemManager();
};

TEST_F(WindowsFileSystemTest, AnswersForFilesAndFoldersOnTheDisk) {
    // A blank, "#" and "%" have a meaning of their own in a URI: left unescaped, "#" would cut the
    // name off as a fragment.
    const P<IURI> file = folder.write("data/a b#%.txt", "12345");
    // The same folder as dataFolder but without the "/", so it counts as neither a file nor a
    // folder, though its times can be read.
    const P<IURI> data = folder.uri("data");
    const P<IURI> dataFolder = folderURI("data");
    const P<IURI> missing = folder.uri("data/missing");

    EXPECT_TRUE(manager->fileExists(file.get()));
    EXPECT_EQ(manager->getFileSize(file.get()), 5);
    EXPECT_FALSE(manager->fileExists(dataFolder.get()));
    EXPECT_FALSE(manager->fileExists(data.get()));
    EXPECT_TRUE(manager->folderExists(dataFolder.get()));
    EXPECT_FALSE(manager->folderExists(data.get()));
    EXPECT_FALSE(manager->fileExists(missing.get()));
    EXPECT_FALSE(manager->folderExists(folderURI("data/missing").get()));

    EXPECT_THROW(manager->getFileSize(data.get()), CFileNotFoundError);
    EXPECT_THROW(manager->getFileSize(missing.get()), CFileNotFoundError);
    EXPECT_THROW(manager->getFileTimes(dataFolder.get()), CFileNotFoundError);
    EXPECT_THROW(manager->getFileTimes(missing.get()), CFileNotFoundError);

    // Both were written a moment ago, by the clock that the time manager reads too.
    const int64_t now = getTimeManager()->getCurrentTimeMillis();
    for (const P<IURI>& item : {file, data}) {
        SCOPED_TRACE(item->toString().toStdString());
        // A minute of tolerance allows for a slow machine, yet a wrong unit or a wrong epoch would
        // miss by far more.
        EXPECT_NEAR(manager->getFileTimes(item.get())->getLastWriteTime(), now, kMillisecondsPerMinute);
    }
}

TEST_F(WindowsFileSystemTest, CopiesAndMovesFilesAndTrees) {
    // Each file holds its own name as content, so a mix-up during the move shows when it is read
    // back.
    const char* const names[] = {"tree/a b#%.txt", "tree/\xC3\xA9/x", "tree/\xE4\xB8\xAD\xE6\x96\x87/y/z.txt"};
    for (const char* name : names)
        folder.write(name, name);
    // A read-only file must not stop the tree from being moved.
    SetFileAttributesW(folder.path(names[1]).c_str(), FILE_ATTRIBUTE_READONLY);

    manager->copyFile(folder.uri(names[0]).get(), folder.uri("copy.txt").get(), false, nullptr);
    EXPECT_EQ(folder.read("copy.txt"), names[0]);
    EXPECT_TRUE(manager->moveFileWithoutProgress(folder.uri("copy.txt").get(), folder.uri("moved.txt").get(), false));
    EXPECT_FALSE(folder.exists("copy.txt"));
    EXPECT_EQ(folder.read("moved.txt"), names[0]);

    EXPECT_TRUE(manager->moveFolder(folderURI("tree").get(), folderURI("moved").get(), false));
    EXPECT_FALSE(folder.exists("tree"));
    // Dropping the four characters of "tree" turns "tree/a b#%.txt" into "moved/a b#%.txt". That
    // this file is found also shows that the earlier copy left its source in place.
    for (const std::string_view name : names)
        EXPECT_EQ(folder.read("moved" + std::string(name.substr(4))), name);
}

} // namespace
} // namespace tavo
