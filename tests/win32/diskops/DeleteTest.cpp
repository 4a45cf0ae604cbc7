/*
 * Checks the deletions of CFileSystem and of the system object on real files, and at two points
 * the helpers classifyItem and toShellNameList without a disk. Each fixture test builds its items
 * in a scratch folder, deletes by URI, then looks at what is gone and, as carefully, at what had
 * to stay. The answers follow one pattern: true for a deletion done, false for a URI that names
 * nothing to delete, and a CError where an item is there but could not be removed. Tests that
 * could reach the current folder first move it into the scratch folder, so that a wrong deletion
 * meets sentinels there.
 */
#include <windows.h>

#include <shellapi.h>

#include <functional>

#include "core/error/Win32Error.h"
#include "core/thread/KernelHandle.h"
#include "data/system/ISystem.h"
#include "data/uri/CURI.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/support/UnixTools.h"
#include "tests/win32/diskops/DiskTesting.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/FileOperations.h"
#include "win32/system/DiskItem.h"

namespace tavo::win32 {
namespace {

using testing::HasSubstr;

// One way to delete; the name goes into the failure message, since the same check runs over the
// whole list.
struct Deletion {
    const char* name;
    std::function<bool(const IURI*)> run;
};

class DeleteTest : public testing::Test {
protected:
    // The functions hold raw pointers, the first six to the fixture's own file system, so the list
    // must not be used after the test that asked for it.
    std::vector<Deletion> everyDeletion() const {
        IFileSystem* files = fileSystem.get();
        ISystem* system = getSystem().get();
        return {
            {"deleteFile", [=](const IURI* uri) { return files->deleteFile(uri, false); }},
            {"deleteFile undoable", [=](const IURI* uri) { return files->deleteFile(uri, true); }},
            {"deleteFolder", [=](const IURI* uri) { return files->deleteFolder(uri, false); }},
            {"deleteFolder undoable", [=](const IURI* uri) { return files->deleteFolder(uri, true); }},
            {"deleteFolderRecursive", [=](const IURI* uri) { return files->deleteFolderRecursive(uri, false); }},
            {"deleteFolderRecursive undoable",
             [=](const IURI* uri) { return files->deleteFolderRecursive(uri, true); }},
            {"ISystem::deleteFile", [=](const IURI* uri) { return system->deleteFile(uri); }},
            {"ISystem::deleteFileUndoable", [=](const IURI* uri) { return system->deleteFileUndoable(uri); }},
            {"ISystem::deleteFolder", [=](const IURI* uri) { return system->deleteFolder(uri); }},
            {"ISystem::deleteFolderRecursive", [=](const IURI* uri) { return system->deleteFolderRecursive(uri); }},
            {"ISystem::deleteFolderUndoable", [=](const IURI* uri) { return system->deleteFolderUndoable(uri); }},
        };
    }

    ScratchFolder folder;
    const P<IFileSystem> fileSystem = createObject<CFileSystem>();
};

TEST_F(DeleteTest, AURIWithoutAPathOfItsOwnDeletesNothing) {
    folder.write("sentinel.txt", "kept");
    folder.write("sub/inner.txt", "kept");
    // With the scratch folder as the current one, a deletion that took an empty path for "here"
    // would hit the two sentinels, one at the top and one a level down.
    const CurrentFolder here(folder.path());
    // The drive of the current folder alone names that folder.
    const std::string drive = folder.path().string().substr(0, 2);
    for (const std::string& text :
         std::vector<std::string>{"file:///", "file:", "#x", "", "file:///" + drive, "file:///" + drive + "#x"}) {
        for (const auto& [name, run] : everyDeletion())
            EXPECT_FALSE(run(uriOf(text).get())) << name << " of " << text;
    }
    EXPECT_EQ(folder.read("sentinel.txt"), "kept");
    EXPECT_EQ(folder.read("sub/inner.txt"), "kept");
}

TEST_F(DeleteTest, AFolderTreeGoesWithItsReadOnlyFilesAndSparesItsNeighbours) {
    // Characters that mean something in a URI or lie outside ASCII show that the names found
    // inside the folder reach the deletion unchanged.
    folder.write("t/x/a b#%.txt", "gone");
    folder.write("t/x/sub/é/日本.txt", "gone");
    // DeleteFileW refuses a file with the read-only attribute, so the recursive deletion has to
    // deal with it at both depths.
    makeReadOnly(folder, "t/x/a b#%.txt");
    makeReadOnly(folder, "t/x/sub/é/日本.txt");
    // Both neighbours begin with "t/x", so a deletion that compared paths as mere text, without a
    // separator, would take them too.
    folder.write("t/xy/sentinel.txt", "kept");
    folder.write("t/x.txt", "kept");

    // Named without the final "/", as a file would be.
    EXPECT_TRUE(fileSystem->deleteFolderRecursive(folder.uri("t/x").get(), false));
    EXPECT_FALSE(folder.exists("t/x"));
    EXPECT_EQ(folder.read("t/xy/sentinel.txt"), "kept");
    EXPECT_EQ(folder.read("t/x.txt"), "kept");
    // A folder that is already gone answers false, not an error.
    EXPECT_FALSE(fileSystem->deleteFolderRecursive(folder.uri("t/x/").get(), false));
}

// A link to a folder goes alone, also a Unix link, which Wine opens as what it leads to; what it leads to stays.
TEST_F(DeleteTest, FolderLinksAreNeverEntered) {
    folder.write("outside/sentinel.txt", "kept");
    folder.write("empty/.keep", "");
    // The file was written only to get its folder made. An empty target is the telling case:
    // removing a folder through the link would succeed on it, while a full one would refuse.
    DeleteFileW(folder.path("empty/.keep").c_str());
    folder.write("t/x/own.txt", "gone");
    runUnix(folder,
            "ln -s ../../outside t/x/folder-link && ln -s ../outside t/start-link && "
            "ln -s ../empty t/empty-link");
    // A link named with the final separator, a link named without it, and a real folder that holds
    // a link among its own files.
    for (const char* link : {"t/start-link/", "t/empty-link", "t/x/"}) {
        EXPECT_TRUE(fileSystem->deleteFolderRecursive(folder.uri(link).get(), false)) << link;
        EXPECT_FALSE(folder.exists(link)) << link;
    }
    EXPECT_EQ(folder.read("outside/sentinel.txt"), "kept");
    EXPECT_TRUE(attributesOf(folder, "empty") & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(DiskItems, LinksAreToldByTheirTagsAndByTheirFinalPaths) {
    constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
    constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;
    // Each row gives the attributes, the reparse tag, whether the item was opened under its own
    // name, and the kind expected. Symbolic links, mount points and a tag of 0 count as links;
    // cloud and deduplication tags leave an item the file or folder its attributes say, as its
    // contents belong to it.
    const std::tuple<DWORD, DWORD, bool, ItemKind> cases[] = {
        {FILE_ATTRIBUTE_ARCHIVE, 0, true, ItemKind::kFile},
        {FILE_ATTRIBUTE_READONLY | kReparse, IO_REPARSE_TAG_SYMLINK, true, ItemKind::kLink},
        {kFolder, IO_REPARSE_TAG_SYMLINK, true, ItemKind::kFolder}, // a tag without the attribute is none
        {kFolder | kReparse, IO_REPARSE_TAG_SYMLINK, true, ItemKind::kLink},
        {kFolder | kReparse, IO_REPARSE_TAG_MOUNT_POINT, true, ItemKind::kLink},
        {kFolder | kReparse, 0, true, ItemKind::kLink},
        {kFolder | kReparse, IO_REPARSE_TAG_CLOUD_1, true, ItemKind::kFolder},
        {FILE_ATTRIBUTE_ARCHIVE | kReparse, IO_REPARSE_TAG_DEDUP, true, ItemKind::kFile},
        // Wine's handle of a Unix link is what the link leads to, with that item's attributes.
        {FILE_ATTRIBUTE_ARCHIVE, 0, false, ItemKind::kLink},
        {kFolder, 0, false, ItemKind::kLink},
    };
    for (const auto& [attributes, tag, isOwnName, kind] : cases)
        EXPECT_EQ(classifyItem(attributes, tag, isOwnName), kind) << attributes << ' ' << tag << ' ' << isOwnName;
}

TEST_F(DeleteTest, PermanentDeletionsOfFilesAndFolders) {
    const P<IURI> readOnly = folder.write("read-only.txt", "gone");
    makeReadOnly(folder, "read-only.txt");
    EXPECT_TRUE(fileSystem->deleteFile(readOnly.get(), false));
    EXPECT_FALSE(folder.exists("read-only.txt"));
    EXPECT_FALSE(fileSystem->deleteFile(readOnly.get(), false));
    // A missing parent folder answers as a missing file does, though Windows has a separate error
    // code for it.
    EXPECT_FALSE(fileSystem->deleteFile(folder.uri("missing/x.txt").get(), false));

    // Another scheme's URI is not this file system's to delete.
    folder.write("kept.txt", "kept");
    // Only the scheme changes; the path still names the existing file, so a deletion that ignored
    // the scheme would remove it.
    const String other = folder.uri("kept.txt")->toString().replace("file:", "registry:");
    EXPECT_FALSE(fileSystem->deleteFile(makeURIFromString(other).get(), false));
    EXPECT_TRUE(folder.exists("kept.txt"));

    folder.write("full/inner.txt", "kept");
    // Without recursion a full folder is an error and not false, and the message carries the
    // system's own text for the cause.
    EXPECT_THAT([&] { fileSystem->deleteFolder(folder.uri("full/").get(), false); },
                throwsError<CError>(HasSubstr(getSystemErrorText(ERROR_DIR_NOT_EMPTY).toStdString())));
    EXPECT_EQ(folder.read("full/inner.txt"), "kept");
    EXPECT_TRUE(fileSystem->deleteFile(folder.uri("full/inner.txt").get(), false));
    EXPECT_TRUE(fileSystem->deleteFolder(folder.uri("full/").get(), false));
    EXPECT_FALSE(fileSystem->deleteFolder(folder.uri("full/").get(), false));
}

TEST_F(DeleteTest, AFileThatCannotBeDeletedKeepsItsAttributes) {
    const P<IURI> uri = folder.write("open.txt", "kept");
    makeReadOnly(folder, "open.txt");
    // The handle does not share deletion, so Windows refuses to delete the file while it is open.
    // Reading alone is asked for, since a read-only file cannot be opened for writing.
    const KernelHandle open(CreateFileW(folder.path("open.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    // Without the handle the deletion would succeed and the checks below would say nothing, so the
    // test stops here.
    ASSERT_TRUE(open);
    EXPECT_THAT([&] { fileSystem->deleteFile(uri.get(), false); },
                throwsError<CError>(HasSubstr("Error deleting the file '" + folder.path("open.txt").string())));
    // A deletion that clears the attribute to get its way has to put it back when it fails.
    EXPECT_TRUE(attributesOf(folder, "open.txt") & FILE_ATTRIBUTE_READONLY);
}

TEST_F(DeleteTest, PatternsDeleteNothing) {
    folder.write("a1.txt", "kept");
    folder.write("t/a/inner.txt", "kept");
    // As patterns the first two would match a1.txt and the last two the folder t/a.
    for (const char* name : {"a?.txt", "a*.txt", "t/*/", "t/?"}) {
        for (const auto& [operation, run] : everyDeletion()) {
            try {
                EXPECT_FALSE(run(folder.uri(name).get())) << operation << " of " << name;
            } catch (const CError& error) {
                // Windows may refuse such a name outright, but must not take it for a pattern.
                EXPECT_THAT(error.getDescription().toStdString(), HasSubstr("Error deleting"));
            }
        }
    }
    EXPECT_EQ(folder.read("a1.txt"), "kept");
    EXPECT_EQ(folder.read("t/a/inner.txt"), "kept");
}

TEST_F(DeleteTest, UndoableDeletionsGoToTheRecycleBin) {
    // The names carry the scratch folder's name, so that the bin's counts can tell these items
    // from others there.
    const std::string tag = nameOf(folder);
    const std::string file = "bin-file-" + tag + ".txt", tree = "bin-folder-" + tag, relative = "bin-relative-" + tag;
    folder.write(file, "recycled");
    folder.write(tree + "/inner.txt", "recycled");
    folder.write(tree + "x/sentinel.txt", "kept");
    folder.write(relative, "kept");
    // Counts in the order file, tree, relative; the last comparison relies on that order.
    const auto countInBin = [&] {
        return std::vector{countInRecycleBin(folder, "bin-file-" + tag), countInRecycleBin(folder, tree),
                           countInRecycleBin(folder, relative)};
    };
    const std::vector<int> before = countInBin();

    EXPECT_TRUE(fileSystem->deleteFile(folder.uri(file).get(), true));
    // Named with the final separator, which the shell would take for a way into the folder.
    EXPECT_TRUE(fileSystem->deleteFolderRecursive(folder.uri(tree + "/").get(), true));
    {
        // A relative name leads wherever the current folder happens to be.
        const CurrentFolder here(folder.path());
        // The file does exist in the current folder, so false here means that the name was
        // refused, not that nothing was found.
        EXPECT_FALSE(fileSystem->deleteFile(uriOf(relative).get(), true));
    }
    EXPECT_FALSE(fileSystem->deleteFile(folder.uri(file).get(), true));

    for (const std::string& name : {file, tree})
        EXPECT_FALSE(folder.exists(name)) << name;
    EXPECT_EQ(folder.read(tree + "x/sentinel.txt"), "kept");
    EXPECT_EQ(folder.read(relative), "kept");
    // Counts are compared with those from before: {0, 0, 0} must become {1, 1, 0}. The refused
    // relative name and the second deletion of the file add nothing.
    EXPECT_EQ(countInBin(), (std::vector{before[0] + 1, before[1] + 1, before[2]}));
}

TEST_F(DeleteTest, ANameThatWindowsWouldCutShortGoesNowhere) {
    folder.write("kept.txt", "kept");
    // "%00" stands for a null character, at which Windows ends a name: "kept.txt", null, ".mp4"
    // would be read as "kept.txt" and that file would go.
    const P<IURI> cut = makeURIFromString(folder.uri("kept.txt")->toString() + "%00.mp4");
    EXPECT_FALSE(fileSystem->deleteFile(cut.get(), true));
    EXPECT_FALSE(getSystem()->deleteFileUndoable(cut.get()));
    EXPECT_EQ(folder.read("kept.txt"), "kept");
}

// Reports success, 0, and touches neither the disk nor the structure it is given.
int WINAPI pretendToDelete(SHFILEOPSTRUCTW*) {
    return 0;
}

TEST_F(DeleteTest, AnItemThatTheShellLeftBehindIsAFailure) {
    const P<IURI> uri = folder.write("stays.txt", "kept");
    // With the shell's call replaced, only a look at the disk afterwards can reveal that the file
    // is still there; the message then quotes the shell's 0.
    const ImportHook shell(nullptr, "SHFileOperationW", &pretendToDelete);
    EXPECT_THAT([&] { fileSystem->deleteFile(uri.get(), true); },
                throwsError<CError>(HasSubstr("stays.txt' (shell error 0).")));
    EXPECT_EQ(folder.read("stays.txt"), "kept");
}

TEST(ShellNameList, ANameWithoutAFormInTheCodePageIsNone) {
    using namespace std::string_literals;
    // In code page 1252 "é" is the single byte E9. The written null ends the name, and the one
    // that std::string keeps behind its data ends the list.
    EXPECT_EQ(toShellNameList(LR"(C:\é b.txt)", 1252), "C:\\\xE9 b.txt\0"s);
    EXPECT_EQ(toShellNameList(L"", 1252), "\0"s);
    // Windows' best-fit conversion would turn the fullwidth "＊" and "？" into real wildcards, so a
    // name that does not convert exactly gives no list at all.
    for (const wchar_t* name : {LR"(C:\日本.txt)", LR"(C:\a＊.txt)", LR"(C:\a？.txt)", LR"(C:\ǅ)"})
        EXPECT_EQ(toShellNameList(name, 1252), std::nullopt);
}

} // namespace
} // namespace tavo::win32
