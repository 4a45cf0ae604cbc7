/*
 * Builds real files in a scratch folder, lists them through folder cursors and compares the
 * entries with the URIs and file objects of the same items. A cursor starts before its first
 * entry, so moveNext() has to succeed before there is an entry to ask about. Two helpers run a
 * cursor to its end and sort what it gave by name, so the expectations do not rest on the order in
 * which the disk lists.
 */
#include <windows.h>

#include <filesystem>
#include <map>

#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/CFileSystemFileObject.h"
#include "win32/files/CFileSystemFolderCursor.h"
#include "win32/files/ShellNamespace.h"
#include "win32/system/ShellIDURI.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The entries' names and URIs, "/" ending a folder's name.
std::map<std::string, std::string> listEntries(IFileObjectCursor& cursor) {
    std::map<std::string, std::string> entries;
    while (cursor.moveNext()) {
        const std::string name = cursor.getName().toStdString() + (cursor.isFolder() ? "/" : "");
        // emplace() refuses a name that is there already, so an entry that comes twice fails here
        // instead of vanishing in the map.
        EXPECT_TRUE(entries.emplace(name, cursor.getURI()->toString().toStdString()).second) << name;
    }
    return entries;
}

// Uses the cursor up: at its end it stays there, so a second call on the same one would give an
// empty list.
std::vector<std::string> listNames(IFileObjectCursor& cursor) {
    std::vector<std::string> names;
    for (const auto& [name, uri] : listEntries(cursor))
        names.push_back(name);
    return names;
}

TEST(FolderCursor, EachEntryComesOnceWithoutTheDots) {
    const ScratchFolder folder;
    folder.write("a b#%.txt", "123");
    // This makes the folder é with a file in it. Only the folder is expected below, as a cursor
    // does not descend by itself.
    folder.write("é/日本.txt", "");
    const P<IFileObjectCursor> cursor = makeFileSystemFolderCursor(folder.uri("").get(), nullString);
    const auto entries = listEntries(*cursor);
    EXPECT_THAT(entries, ElementsAre(testing::Key("a b#%.txt"), testing::Key("é/")));
    for (const auto& [name, uri] : entries) {
        // The URIs are those of the items, percent-encoded where they must be.
        EXPECT_EQ(uri, folder.uri(name)->toString().toStdString());
        // Parses the text again, to show that the space, # and % in the name survive the way
        // through a string and still lead to the item.
        EXPECT_TRUE(makeFileSystemFileObject(makeURIFromString(String::fromUTF8(uri)).get())) << name;
    }
    // At the end it stands on the last entry, and stays there.
    EXPECT_FALSE(cursor->moveNext());
    EXPECT_FALSE(cursor->getName().isEmpty());
}

TEST(FolderCursor, AnEntryIsDescribedAsItsFileObjectDescribesIt) {
    const ScratchFolder folder;
    folder.write("x.ini", "12345");
    const P<IFileObjectCursor> cursor = makeFileSystemFolderCursor(folder.uri("").get(), nullString);
    ASSERT_TRUE(cursor->moveNext());
    const P<IFileObject> file = makeFileSystemFileObject(folder.uri("x.ini").get());
    EXPECT_EQ(cursor->getKind(), FileKind::File);
    EXPECT_EQ(cursor->getSize(), 5);
    EXPECT_EQ(cursor->getLastWriteTime(), file->getLastWriteTime());
    EXPECT_EQ(cursor->getCreationTime(), file->getCreationTime());
    // A cursor does not look types up, as a file object does.
    EXPECT_FALSE(file->getTypeName().isNull());
    EXPECT_TRUE(cursor->getTypeName().isNull());

    cursor->setAttributes(kFileHidden | kFileReadOnly);
    EXPECT_EQ(cursor->getAttributes(), kFileHidden | kFileReadOnly);
    // A new file object reads the file afresh, so this shows that the cursor changed the file and
    // not just its own record.
    EXPECT_EQ(makeFileSystemFileObject(folder.uri("x.ini").get())->getAttributes(), kFileHidden | kFileReadOnly);
    cursor->setAttributes(0);
    // The file was made just now, so its creation time lies near its last write time. A value
    // shifted from that shows that the setter took effect.
    const Time creation = file->getLastWriteTime() - 1000000;
    cursor->setCreationTime(creation);
    EXPECT_EQ(cursor->getCreationTime(), creation);
}

TEST(FolderCursor, EmptyAndMissingFoldersGiveNoEntries) {
    const ScratchFolder folder;
    std::filesystem::create_directory(folder.path("empty"));
    // An empty folder, a missing one and URIs that name no folder are treated alike: the cursor is
    // made without an error and has no entries.
    for (const P<IURI>& uri : {folder.uri("empty/"), folder.uri("missing/"), makeURIFromString("file:///"),
                               makeURIFromString("file:"), makeURIFromString("")}) {
        const P<IFileObjectCursor> cursor = makeFileSystemFolderCursor(uri.get(), nullString);
        EXPECT_FALSE(cursor->moveNext()) << uri->toString().toStdString();
        EXPECT_FALSE(cursor->moveNext()) << uri->toString().toStdString();
    }
}

TEST(FolderCursor, APatternMatchesFoldersToo) {
    const ScratchFolder folder;
    folder.write("a.txt", "");
    folder.write("b.mp4", "");
    // Both the folder and the file inside it match *.txt, but only the folder is listed, as the
    // pattern filters one level.
    folder.write("x.txt/inside.txt", "");
    const P<IFileObjectCursor> cursor = makeFileSystemFolderCursor(folder.uri("").get(), "*.txt");
    EXPECT_THAT(listNames(*cursor), ElementsAre("a.txt", "x.txt/"));
    EXPECT_THAT(listNames(*makeFileSystemFolderCursor(folder.uri("").get(), "*.mkv")), IsEmpty());
}

TEST(FolderCursor, AChildCursorListsTheFolderItStandsOn) {
    const ScratchFolder folder;
    folder.write("sub/inner/deep.txt", "");
    folder.write("sub/file.txt", "");
    const P<IFileObjectCursor> cursor = makeFileSystemFolderCursor(folder.uri("").get(), nullString);
    ASSERT_TRUE(cursor->moveNext());
    const P<IFileObjectCursor> child = cursor->createChildCursor();
    EXPECT_THAT(listNames(*child), ElementsAre("file.txt", "inner/"));

    const P<IFileObjectCursor> files = makeFileSystemFolderCursor(folder.uri("sub/").get(), "*.txt");
    // The pattern leaves out inner/, so the cursor stands on file.txt, which has no entries to
    // list.
    ASSERT_TRUE(files->moveNext());
    EXPECT_THAT([&] { files->createChildCursor(); }, throwsError<CError>("The file object is not a folder."));
}

// The entries of a folder named without its final "/" are its own: deleting them by their URIs spares the parent's
// namesakes.
TEST(FolderCursor, AFolderURIWithoutItsSlashNamesItsOwnEntries) {
    const ScratchFolder folder;
    folder.write("sentinel.txt", "keep");
    folder.write("a/sentinel.txt", "delete");
    std::string text = folder.uri("a/")->toString().toStdString();
    text.pop_back();
    const P<IURI> withoutSlash = makeURIFromString(String::fromUTF8(text));
    // Without the slash, a relative name would by the usual URI rules replace the last segment:
    // sentinel.txt against .../a gives .../sentinel.txt, the parent's file. The cursor has to
    // allow for the missing slash when it builds an entry's URI.
    ASSERT_FALSE(withoutSlash->isDirectory());
    const P<IFileObjectCursor> cursor = makeFileSystemFolderCursor(withoutSlash.get(), nullString);
    ASSERT_TRUE(cursor->moveNext());
    EXPECT_EQ(cursor->getURI()->toString(), folder.uri("a/sentinel.txt")->toString());
    ASSERT_TRUE(DeleteFileW(pathFromURI(cursor->getURI().get(), false).toWide().c_str()));
    EXPECT_EQ(folder.read("sentinel.txt"), "keep");
    EXPECT_FALSE(folder.exists("a/sentinel.txt"));
}

TEST(FolderCursor, TheFileSystemListsFileAndShellURIs) {
    const ScratchFolder folder;
    folder.write("x.txt", "");
    const P<CFileSystem> fileSystem = createObject<CFileSystem>();
    EXPECT_THAT(listNames(*fileSystem->getFolderCursor(folder.uri("").get(), nullString)), ElementsAre("x.txt"));
    // The same folder as a shell URI. Its entry still comes back with a file URI, equal to the one
    // made from the path.
    const P<IURI> shellFolder =
        itemIDListToShellIDURI(*pathToItemIDList(String::fromWide(folder.path("").native())), true);
    const P<IFileObjectCursor> cursor = fileSystem->getFolderCursor(shellFolder.get(), nullString);
    ASSERT_TRUE(cursor->moveNext());
    EXPECT_EQ(cursor->getURI()->toString(), folder.uri("x.txt")->toString());
    EXPECT_THROW(fileSystem->getFolderCursor(makeURIFromString("registry:/HKEY_CURRENT_USER/").get(), nullString),
                 CURITypeNotSupportedError);
}

} // namespace
} // namespace tavo::win32
