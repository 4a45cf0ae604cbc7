/*
 * Exercises shell items, cursors, path hierarchies and icons against the running shell, on a
 * scratch folder that the fixture fills. The tests move between file URIs, item ID lists and
 * shellid URIs, and expect an item that has a file to report its file URI whichever way it was
 * reached. Virtual items such as the computer serve as the contrast: they keep their shellid URI,
 * know no size or times, and refuse changes. The fixture starts COM before each test body and lets
 * go of the file system before COM ends.
 */
#include <windows.h>

#include <shlobj.h>

#include <set>
#include <string>
#include <vector>

#include "core/object/Cast.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/CFileSystemFileObject.h"
#include "win32/files/CShellFileObject.h"
#include "win32/files/ShellNamespace.h"
#include "win32/system/ShellIDURI.h"

namespace tavo::win32 {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

// These names hold a space, the characters # and %, which have a meaning of their own in URIs, and
// letters outside ASCII, so a missed escape or a narrow conversion shows up.
const char* const kOddNames[] = {"a b#%.txt", "é.txt", "中文.txt"};

// Uses the enumeration up: a second call on the same one would find nothing.
std::vector<std::string> texts(const P<IConstEnum>& uris) {
    std::vector<std::string> found;
    while (uris->hasMoreElements())
        found.push_back(uris->nextConstElement()->toString().toStdString());
    return found;
}

std::string text(const P<IURI>& uri) {
    return uri ? uri->toString().toStdString() : "(null)";
}

// Goes from the URI to a path, then to the shell's list, then to the shellid form. Whether that
// ends in a slash follows from the file URI, as the list itself does not say.
P<IURI> shellIDOf(const P<IURI>& fileURI) {
    return itemIDListToShellIDURI(*pathToItemIDList(pathFromURI(fileURI.get(), false)), fileURI->isDirectory());
}

class ShellItems : public testing::Test {
protected:
    ShellItems() {
        CoInitialize(nullptr);
        for (const char* name : kOddNames)
            scratch.write(std::string("dir/") + name, "12345");
        // An empty file one level down, for the child cursor to find.
        scratch.write("dir/sub/inner.txt", "");
    }
    ~ShellItems() override {
        // Members are destroyed only after this body, which would be after CoUninitialize(), so
        // the file system is released by hand first.
        fileSystem = nullptr;
        CoUninitialize();
    }

    const ScratchFolder scratch;
    P<CFileSystem> fileSystem = createObject<CFileSystem>();
};

TEST_F(ShellItems, TheDesktopIsTheOnlyRoot) {
    EXPECT_THAT(texts(fileSystem->getRootFolders()), ElementsAre("shellid:/"));

    const P<IFileObject> desktop = fileSystem->getFileObject(makeURIFromString("shellid:/").get());
    EXPECT_EQ(desktop->getKind(), FileKind::Folder);
    EXPECT_TRUE(desktop->isFolder());
    EXPECT_FALSE(desktop->isFile());
    EXPECT_TRUE(desktop->hasSubFolders());
    EXPECT_FALSE(desktop->getName().isEmpty());
    // Values that the desktop cannot have are reported as -1, so 0 remains a real size or time.
    for (const int64_t unknown :
         {desktop->getSize(), desktop->getLastAccessTime(), desktop->getLastWriteTime(), desktop->getCreationTime()})
        EXPECT_EQ(unknown, -1);
    EXPECT_EQ(desktop->getAttributes(), 0);
    EXPECT_TRUE(desktop->getTypeName().isNull());
    EXPECT_EQ(text(desktop->getURI()), "shellid:/");
    EXPECT_TRUE(desktop->getIconURI(false));
    EXPECT_THAT([&] { desktop->setAttributes(kFileHidden); },
                throwsError<CReadOnlyError>(testing::HasSubstr("desktop")));
    EXPECT_THROW(desktop->setCreationTime(0), CReadOnlyError);
}

TEST_F(ShellItems, TheHierarchyRunsFromTheDesktopThroughTheComputerAndTheDrive) {
    const P<IURI> folder = scratch.uri("dir/sub/");
    const std::vector<std::string> hierarchy = texts(fileSystem->getPathHierarchy(folder.get()));
    const std::string drive = text(folder).substr(0, std::string("file:///W:/").size());
    // The checks below index from both ends, so the test must stop here if the list is too short.
    ASSERT_GE(hierarchy.size(), 4u);
    EXPECT_EQ(hierarchy[0], "shellid:/");
    EXPECT_EQ(hierarchy[1], text(getSpecialFolderShellIDURI(CSIDL_DRIVES)));
    EXPECT_EQ(hierarchy[2], drive);
    EXPECT_EQ(hierarchy.end()[-2], text(scratch.uri("dir/")));
    EXPECT_EQ(hierarchy.back(), text(folder));

    // The same from its shellid URI; a file is named as a file.
    EXPECT_EQ(texts(fileSystem->getPathHierarchy(shellIDOf(folder).get())), hierarchy);
    const P<IURI> file = scratch.uri("dir/中文.txt");
    const std::vector<std::string> ofFile = texts(fileSystem->getPathHierarchy(file.get()));
    EXPECT_EQ(ofFile.back(), text(file));
    EXPECT_EQ(ofFile.end()[-2], text(scratch.uri("dir/")));

    // A scheme that is neither file nor shellid is refused rather than given an empty hierarchy.
    EXPECT_THAT([&] { fileSystem->getPathHierarchy(makeURIFromString("registry:/HKEY_USERS").get()); },
                throwsError<CURITypeNotSupportedError>("This type URI is not supported."));
}

TEST_F(ShellItems, ShellIDsOfTheShellGoToPathsAndBack) {
    for (const std::string name : {"dir/a b#%.txt", "dir/é.txt", "dir/中文.txt", "dir/sub/", "dir/"}) {
        SCOPED_TRACE(name);
        const P<IURI> file = scratch.uri(name);
        const P<CItemIDList> list = pathToItemIDList(pathFromURI(file.get(), false));
        const P<IURI> shellID = itemIDListToShellIDURI(*list, file->isDirectory());
        EXPECT_THAT(text(shellID), StartsWith("shellid:/"));
        // The URI goes through its text and is parsed again, so the written form is tested and not
        // just the object.
        EXPECT_EQ(text(shellIDURIToFileURI(makeURIFromString(shellID->toString()).get())), text(file));
        const P<CItemIDList> parsed = shellIDURIToItemIDList(shellID.get());
        // Both lists are printed in the same form, so a difference here comes from their items and
        // not from the closing slash.
        EXPECT_EQ(text(itemIDListToShellIDURI(*parsed, false)), text(itemIDListToShellIDURI(*list, false)));
        // An item opened by its shellid URI still names itself by its file URI.
        EXPECT_EQ(text(fileSystem->getFileObject(shellID.get())->getURI()), text(file));
    }
}

TEST_F(ShellItems, ItemsOfTheFileSystemReadTheirFiles) {
    const P<IURI> fileURI = scratch.uri("dir/é.txt");
    const P<IFileObject> item = fileSystem->getFileObject(shellIDOf(fileURI).get());
    // A second object on the same file, read through the file system instead of the shell, gives
    // the expected times.
    const P<IFileObject> onDisk = makeFileSystemFileObject(fileURI.get());
    EXPECT_EQ(item->getKind(), FileKind::File);
    EXPECT_FALSE(item->hasSubFolders());
    // Just the start is compared, as the shell may leave the extension out of a display name,
    // depending on the user's settings.
    EXPECT_THAT(item->getName().toStdString(), StartsWith("é"));
    EXPECT_EQ(text(item->getURI()), text(fileURI));
    EXPECT_EQ(item->getSize(), 5);
    EXPECT_EQ(item->getLastWriteTime(), onDisk->getLastWriteTime());
    EXPECT_EQ(item->getCreationTime(), onDisk->getCreationTime());
    EXPECT_EQ(item->getAttributes(), 0);
    EXPECT_TRUE(item->getIconURI(false));
    EXPECT_FALSE(item->getTypeName().isNull());

    item->setAttributes(kFileReadOnly | kFileHidden);
    EXPECT_EQ(item->getAttributes(), kFileReadOnly | kFileHidden);
    // Asks Windows directly, so the change is shown to have reached the disk. The mask drops other
    // attributes the file may carry.
    const DWORD attributes = GetFileAttributesW(scratch.path("dir/é.txt").c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN});
    item->setAttributes(0);
    // The new time is derived from the last write time, which matched that of `onDisk` above, so
    // the expected value can be worked out from there.
    item->setCreationTime(item->getLastWriteTime() - 1000000);
    EXPECT_EQ(item->getCreationTime(), onDisk->getLastWriteTime() - 1000000);

    const P<IFileObject> folderItem = fileSystem->getFileObject(shellIDOf(scratch.uri("dir/sub/")).get());
    // The file and shell URIs of one item can both be read through its concrete type; the
    // assertion stops the test if the item is of another type.
    const CShellFileObject* folder = cast<CShellFileObject>(folderItem.get());
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isFolder());
    EXPECT_TRUE(folder->isFileSystemAncestor());
    EXPECT_EQ(text(folder->getFileURI()), text(scratch.uri("dir/sub/")));
    EXPECT_THAT(text(folder->getShellURI()), EndsWith("/"));
}

TEST_F(ShellItems, VirtualItemsHaveNoFileAndCannotChange) {
    const P<IURI> computer = getSpecialFolderShellIDURI(CSIDL_DRIVES);
    const P<IFileObject> item = fileSystem->getFileObject(computer.get());
    EXPECT_EQ(item->getKind(), FileKind::Folder);
    EXPECT_EQ(text(item->getURI()), text(computer));
    EXPECT_EQ(item->getSize(), -1);
    EXPECT_EQ(item->getLastWriteTime(), -1);
    EXPECT_FALSE(item->getName().isEmpty());
    // The error must name the item by its shellid URI, the only one it has.
    const auto readOnly = throwsError<CReadOnlyError>(testing::HasSubstr(text(computer)));
    EXPECT_THAT([&] { item->setAttributes(0); }, readOnly);
    EXPECT_THAT([&] { item->setCreationTime(0); }, readOnly);
    // No file stands behind the item, so this is null rather than an error.
    EXPECT_EQ(cast<CShellFileObject>(item.get())->getFileURI(), nullptr);
}

TEST_F(ShellItems, ACursorListsEveryItemOfAFolder) {
    // Hidden files must be listed as well, whatever the shell is set to show.
    SetFileAttributesW(scratch.path("dir/a b#%.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const P<IFileObjectCursor> cursor = fileSystem->getShellFolderCursor(scratch.uri("dir/").get());
    // Before the first moveNext() the cursor stands on no item: queries give neutral values,
    // changes are refused, and asking for a child is an error of state.
    EXPECT_EQ(cursor->getKind(), FileKind::None);
    EXPECT_EQ(cursor->getURI(), nullptr);
    EXPECT_TRUE(cursor->getName().isEmpty());
    EXPECT_EQ(cursor->getSize(), -1);
    EXPECT_EQ(cursor->getAttributes(), 0);
    EXPECT_EQ(cursor->getIconURI(true), nullptr);
    EXPECT_TRUE(cursor->getTypeName().isNull());
    EXPECT_THROW(cursor->setAttributes(0), CReadOnlyError);
    EXPECT_THROW(cursor->createChildCursor(), CInvalidObjectStateError);

    std::set<std::string> uris;
    P<IFileObjectCursor> child;
    while (cursor->moveNext()) {
        uris.insert(text(cursor->getURI()));
        // Only `sub` is a folder, so `child` ends up as its cursor. On a file the request reaches
        // the shell and fails there, hence a different error from the one above.
        if (cursor->isFolder())
            child = cursor->createChildCursor();
        else
            EXPECT_THAT([&] { cursor->createChildCursor(); }, throwsError<CError>("Error binding to shell folder."));
        if (cursor->getName().toStdString().starts_with("a b")) {
            EXPECT_EQ(cursor->getAttributes(), kFileHidden);
        }
    }
    // Moving on after the end keeps giving false.
    EXPECT_FALSE(cursor->moveNext());
    // The set sorts by text, so the order in which the shell lists the items does not matter.
    EXPECT_THAT(uris, ElementsAre(text(scratch.uri("dir/a b#%.txt")), text(scratch.uri("dir/sub/")),
                                  text(scratch.uri("dir/é.txt")), text(scratch.uri("dir/中文.txt"))));
    ASSERT_TRUE(child);
    // The child is read after its parent has run to the end, so it must not depend on the parent's
    // position.
    ASSERT_TRUE(child->moveNext());
    EXPECT_EQ(text(child->getURI()), text(scratch.uri("dir/sub/inner.txt")));
    EXPECT_EQ(child->getSize(), 0);
    EXPECT_FALSE(child->moveNext());

    std::vector<std::string> onDesktop;
    for (const P<IFileObjectCursor> desktop = fileSystem->getShellFolderCursor(makeURIFromString("shellid:/").get());
         desktop->moveNext();)
        onDesktop.push_back(text(desktop->getURI()));
    // The desktop holds whatever the machine has on it, so just the computer is looked for.
    EXPECT_THAT(onDesktop, Contains(text(getSpecialFolderShellIDURI(CSIDL_DRIVES))));
}

TEST_F(ShellItems, CursorsNeedAFolder) {
    // Three ways to have no folder: a file cannot be bound, a foreign scheme is refused by its
    // type, and a missing folder has no item.
    EXPECT_THAT([&] { fileSystem->getShellFolderCursor(scratch.uri("dir/é.txt").get()); },
                throwsError<CError>("Error binding to shell folder."));
    EXPECT_THROW(fileSystem->getShellFolderCursor(makeURIFromString("registry:/HKEY_USERS/").get()),
                 CURITypeNotSupportedError);
    EXPECT_THROW(fileSystem->getShellFolderCursor(scratch.uri("missing/").get()), CError);
}

TEST_F(ShellItems, IconsOfFilesFoldersDrivesAndTheDesktop) {
    for (const P<IURI>& uri : {scratch.uri("dir/é.txt"), scratch.uri("dir/"), makeURIFromString("file:///C:/")}) {
        // The text of the URI tells which round of the loop failed.
        EXPECT_TRUE(getIconURIForURI(uri.get(), false)) << text(uri);
        EXPECT_TRUE(getIconURIForURI(uri.get(), true)) << text(uri);
    }
    // A missing file or a scheme without icons gives null, so callers need no error handling for
    // an icon.
    EXPECT_EQ(getIconURIForURI(scratch.uri("missing.txt").get(), false), nullptr);
    EXPECT_EQ(getIconURIForURI(makeURIFromString("registry:/HKEY_USERS").get(), false), nullptr);
}

} // namespace
} // namespace tavo::win32
