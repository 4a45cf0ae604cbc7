#include <windows.h>

#include <functional>

#include <gtest/gtest.h>

#include "data/filesystem/IFileSystemManager.h"
#include "data/system/ISystem.h"
#include "data/uri/CURI.h"
#include "tests/win32/diskops/DiskTable.h"
#include "tests/win32/diskops/DiskTesting.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/ShellNamespace.h"
#include "win32/system/ShellIDURI.h"

// Every operation that deletes, moves or copies must reach the item that its URI names and nothing else: not the
// current folder that a drive-relative or relative path leads to, not a neighbour that "..", a backslash or a device
// path leads to, and not the folder that a link or a differently spelled twin of the source stands for.
namespace tavo::win32 {
namespace {

P<IURI> shellIDOf(const wchar_t* folder) {
    return itemIDListToShellIDURI(*pathToItemIDList(String::fromWide(folder)), true);
}

// Every move and copy, with the URI under test as the source and as the target; the other side is an item of the
// tree, S:\p\f.txt or S:\p\d\, or a free name beside them.
std::vector<Operation> movesAndCopies() {
    const P<IFileSystemManager> manager = getFileSystemManager();
    const P<IFileSystem> disk = createObject<CFileSystem>();
    const P<ISystem> system = getSystem();
    const auto file = [] { return uriOf("file:///S:/p/f.txt"); };
    const auto folder = [] { return uriOf("file:///S:/p/d/"); };
    const auto newFile = [] { return uriOf("file:///S:/p/new.txt"); };
    const auto newFolder = [] { return uriOf("file:///S:/p/new/"); };
    const auto done = [](const std::function<void()>& run) {
        run();
        return true;
    };
    return {
        {"manager copyFile onto",
         [=](const IURI* u) { return done([&] { manager->copyFile(file().get(), u, true, nullptr); }); }},
        {"manager copyFile from",
         [=](const IURI* u) { return done([&] { manager->copyFile(u, newFile().get(), true, nullptr); }); }},
        {"manager moveFile onto", [=](const IURI* u) { return manager->moveFile(file().get(), u, true, nullptr); }},
        {"manager moveFile from", [=](const IURI* u) { return manager->moveFile(u, newFile().get(), true, nullptr); }},
        {"manager moveFileWithoutProgress onto",
         [=](const IURI* u) { return manager->moveFileWithoutProgress(file().get(), u, true); }},
        {"manager moveFileWithoutProgress from",
         [=](const IURI* u) { return manager->moveFileWithoutProgress(u, newFile().get(), true); }},
        {"manager moveFolder onto", [=](const IURI* u) { return manager->moveFolder(folder().get(), u, true); }},
        {"manager moveFolder from", [=](const IURI* u) { return manager->moveFolder(u, newFolder().get(), true); }},
        {"CFileSystem copyFile onto",
         [=](const IURI* u) { return done([&] { disk->copyFile(file().get(), u, true, nullptr); }); }},
        {"CFileSystem copyFile from",
         [=](const IURI* u) { return done([&] { disk->copyFile(u, newFile().get(), true, nullptr); }); }},
        {"ISystem moveFile onto",
         [=](const IURI* u) { return done([&] { system->moveFile(file().get(), u, true); }); }},
        {"ISystem moveFile from",
         [=](const IURI* u) { return done([&] { system->moveFile(u, newFile().get(), true); }); }},
        {"ISystem moveFolder onto",
         [=](const IURI* u) { return done([&] { system->moveFolder(folder().get(), u, true); }); }},
        {"ISystem moveFolder from",
         [=](const IURI* u) { return done([&] { system->moveFolder(u, newFolder().get(), true); }); }},
        {"ISystem copyFile onto",
         [=](const IURI* u) { return done([&] { system->copyFile(file().get(), u, true); }); }},
        {"ISystem copyFile from",
         [=](const IURI* u) { return done([&] { system->copyFile(u, newFile().get(), true); }); }},
    };
}

TEST(ItemGate, DestructiveOperationsReachOnlyWhatTheURINames) {
    const Drives drives;
    const auto d = [] { return uriOf("file:///S:/p/d/"); };
    const auto dAsShellItem = [] { return shellIDOf(LR"(S:\p\d)"); };
    const std::vector<const char*> current = {"file:///S:.", "file:///S:./", "file:///S:..",
                                              "file:///T:.", "file://./T:",  "file://./T:/"};
    const std::vector<const char*> parent = {"file:///..", "file:..", "file:///%2E%2E"};
    const std::vector<const char*> backslashes = {"file:///S:/p/t/x%5C..%5C..%5Cother/"};
    // Read as S:\t\x or refused, never as t\x in the current folder; S:\t is missing.
    const std::vector<const char*> authority = {"file://S:/t/x", "file://S:/t/x.txt"};
    const std::vector<const char*> twinsOfD = {"file:///S:/p/d./", "file://./S:/p/d/",
                                               "file:///%5C%5C%3F%5CS:%5Cp%5Cd/", "file://%3F/S:/p/d/"};
    // Unix names that Windows would read as a way out of the tree.
    const std::string fileOut = R"(touch 'p/tree/..\PRECIOUS.txt' p/PRECIOUS.txt)";
    const std::string folderOut = R"(mkdir 'p/tree/..\sibling' && touch 'p/tree/..\sibling/in.txt')";
    const Row rows[] = {
        {"the current folder", current, deletions(), kFalse},
        {"the current folder", current, movesAndCopies(), kInvalidArg},
        {"its parent", parent, deletions(), kFalse},
        {"its parent", parent, movesAndCopies(), kInvalidArg},
        {"backslashes in a segment", backslashes, deletions(), kFalse},
        {"backslashes in a segment", backslashes, movesAndCopies(), kInvalidArg},
        {"a tree's file ..\\PRECIOUS.txt",
         {"file:///S:/p/tree/"},
         treeDeletions(kForGood),
         kAnyError,
         "p/tree",
         fileOut},
        {"a tree's file ..\\PRECIOUS.txt",
         {"file:///S:/p/tree/"},
         treeDeletions(kToTheBin),
         kTrue | kAnyError,
         "p/tree",
         fileOut},
        {"a tree's folder ..\\sibling",
         {"file:///S:/p/tree/"},
         treeDeletions(kForGood),
         kAnyError,
         "p/tree",
         folderOut},
        {"a tree's folder ..\\sibling",
         {"file:///S:/p/tree/"},
         treeDeletions(kToTheBin),
         kTrue | kAnyError,
         "p/tree",
         folderOut},
        {"the authority S:", authority, deletions(), kFalse},
        {"the authority S:", authority, movesAndCopies(), kAnyError},
        {"d/ onto itself", twinsOfD, {managerMoveFolder(d, true)}, kAnyError},
        // A rename onto itself changes nothing, and may pass for done.
        {"d/ onto itself", twinsOfD, {systemMoveFolder(d, true)}, kTrue | kAnyError},
        {"d/ as a shell item onto itself",
         {"file:///S:/p/d/"},
         {managerMoveFolder(dAsShellItem, true), systemMoveFolder(dAsShellItem, true)},
         kAnyError},
        {"d/ into itself",
         {"file:///S:/p/d./x/"},
         {managerMoveFolder(d, false), systemMoveFolder(d, false)},
         kAnyError},
        {"a file onto a folder",
         {"file:///S:/p/d/", "file:///S:/p/d"},
         {systemMoveFolder([] { return uriOf("file:///S:/p/f.txt"); }, true)},
         kAnyError},
        // Deleting the link alone, or failing, are both right.
        {"a link to an empty folder",
         {"file:///S:/p/link", "file:///S:/p/link/"},
         deletions(),
         kAnything,
         "p/link",
         "ln -s empty p/link"},
        {"a link to a folder",
         {"file:///S:/p/link", "file:///S:/p/link/"},
         deletions(),
         kAnything,
         "p/link",
         "ln -s d p/link"},
    };
    expectRows(drives, rows);
}

} // namespace
} // namespace tavo::win32
