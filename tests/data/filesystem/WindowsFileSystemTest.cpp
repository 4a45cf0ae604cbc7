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
    P<IURI> folderURI(std::string_view name) const { return folder.uri(std::string(name) + '/'); }

    ScratchFolder folder;
    P<IFileSystemManager> manager = createFileSystemManager();
};

TEST_F(WindowsFileSystemTest, AnswersForFilesAndFoldersOnTheDisk) {
    const P<IURI> file = folder.write("data/a b#%.txt", "12345");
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
        EXPECT_NEAR(manager->getFileTimes(item.get())->getLastWriteTime(), now, kMillisecondsPerMinute);
    }
}

} // namespace
} // namespace tavo
