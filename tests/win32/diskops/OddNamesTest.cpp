/*
 * Writes one tree of awkward names to the disk, sends it through copies, moves, recursive deletion
 * and recycling, and compares names and contents with what was written. The recursive lister turns
 * a folder into a set of relative paths, so the order in which a cursor yields entries does not
 * matter. The steps depend on their order: the copy is the source of the disk move, the original
 * that of the manager's move, and the two deletions take what those moves left.
 */
#include <windows.h>

#include <set>

#include "data/filesystem/IFileSystemManager.h"
#include "data/system/ISystem.h"
#include "tests/support/Matchers.h"
#include "tests/win32/diskops/DiskTesting.h"

namespace tavo {
namespace {

using testing::ElementsAreArray;

// The names below the folder, a folder's with its final "/", as the manager's folder cursors list them.
void listTree(const IURI* folder, const std::string& prefix, std::set<std::string>& names) {
    const P<IFileObjectCursor> cursor = getFileSystemManager()->getFolderCursor(folder, nullString);
    while (cursor->moveNext()) {
        // Each name carries the path so far: "é/" and then its file give "é/read-only.txt", the
        // form in which the expected tree is written.
        const std::string name = prefix + cursor->getURI()->getName().toStdString() + (cursor->isFolder() ? "/" : "");
        names.insert(name);
        if (cursor->isFolder())
            listTree(cursor->getURI().get(), name, names);
    }
}

std::set<std::string> listTree(const IURI* folder) {
    std::set<std::string> names;
    listTree(folder, "", names);
    return names;
}

// The names that customers give their files survive every operation, and so do files marked read-only.
TEST(OddNames, ATreeIsListedCopiedMovedAndDeletedForGoodAndToTheRecycleBin) {
    ScratchFolder folder;
    const std::set<std::string> tree = {"a b#%.txt",       "é/",       "é/日本語の名前.txt",
                                        "é/read-only.txt", "%41 50%/", "%41 50%/x.y.z"};
    // The recycle bin outlives the test.
    const std::string odd = "odd tree " + nameOf(folder) + "/", recycled = "managed 日本 " + nameOf(folder);
    // A file's content is its own relative name, so a later read shows whether it landed under
    // another's name. Folders need no write, as each holds a file.
    for (const std::string& name : tree) {
        if (!name.ends_with('/'))
            folder.write(odd + name, name);
    }
    makeReadOnly(folder, odd + "é/read-only.txt");
    makeReadOnly(folder, odd + "a b#%.txt");
    ISystem& system = *getSystem();
    const P<IURI> original = folder.uri(odd);
    const std::string oddName = odd.substr(0, odd.size() - 1);
    // Counted before the first deletion, so that the end can ask for exactly one more entry of
    // each name.
    const int oddInBin = countInRecycleBin(folder, oddName), recycledInBin = countInRecycleBin(folder, recycled);
    EXPECT_THAT(listTree(original.get()), ElementsAreArray(tree));

    // Copied file by file, through the system object.
    for (const std::string& name : tree) {
        // The set is sorted and "é/" comes before "é/read-only.txt", so a folder is there before
        // its files are copied. The first entry is "%41 50%/", whose createFolder has to make
        // "copy" as well.
        const P<IURI> copy = folder.uri("copy/" + name);
        if (name.ends_with('/')) {
            EXPECT_TRUE(system.createFolder(copy.get(), true)) << name;
        } else {
            system.copyFile(folder.uri(odd + name).get(), copy.get(), false);
        }
    }
    EXPECT_THAT(listTree(folder.uri("copy/").get()), ElementsAreArray(tree));
    // The mark survives the copy, so the deletion of "moved é/" below meets a read-only file too.
    EXPECT_TRUE(attributesOf(folder, "copy/é/read-only.txt") & FILE_ATTRIBUTE_READONLY);

    // Moved on the disk, and by the manager, which copies and then recycles the source.
    system.moveFolder(folder.uri("copy/").get(), folder.uri("moved é/").get(), false);
    EXPECT_TRUE(getFileSystemManager()->moveFolder(original.get(), folder.uri(recycled + "/").get(), false));
    EXPECT_FALSE(folder.exists("copy"));
    EXPECT_FALSE(folder.exists(odd));
    for (const std::string& moved : {std::string("moved é/"), recycled + "/"}) {
        EXPECT_THAT(listTree(folder.uri(moved).get()), ElementsAreArray(tree)) << moved;
        for (const std::string& name : tree) {
            if (!name.ends_with('/')) {
                EXPECT_EQ(folder.read(moved + name), name);
            }
        }
    }

    EXPECT_TRUE(system.deleteFolderRecursive(folder.uri("moved é/").get()));
    EXPECT_TRUE(system.deleteFolderUndoable(folder.uri(recycled + "/").get()));
    EXPECT_FALSE(folder.exists("moved é"));
    EXPECT_FALSE(folder.exists(recycled));
    // This entry is the source that the manager's move recycled; the next one comes from
    // deleteFolderUndoable.
    EXPECT_EQ(countInRecycleBin(folder, oddName), oddInBin + 1);
    EXPECT_EQ(countInRecycleBin(folder, recycled), recycledInBin + 1);
}

} // namespace
} // namespace tavo
