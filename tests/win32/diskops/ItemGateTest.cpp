#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "data/filesystem/IFileSystemManager.h"
#include "data/system/ISystem.h"
#include "data/uri/CURI.h"
#include "tests/win32/diskops/DiskTable.h"
#include "tests/win32/diskops/DiskTesting.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/CShellFolder.h"
#include "win32/files/ShellNamespace.h"
#include "win32/system/ItemGate.h"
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

// The folder moves of the manager and of the system object, from the URI under test onto `target`.
std::vector<Operation> folderMovesOnto(const std::function<P<IURI>()>& target, bool overwrite) {
    return {{"manager moveFolder from, onto d/",
             [=](const IURI* u) { return getFileSystemManager()->moveFolder(u, target().get(), overwrite); }},
            {"ISystem moveFolder from, onto d/", [=](const IURI* u) {
                 getSystem()->moveFolder(u, target().get(), overwrite);
                 return true;
             }}};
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
    // Windows reads a final dot or blank away, so that each of these names d, f.txt or d's file.
    const std::vector<const char*> strippedFolders = {"file:///S:/p/d%20/",  "file:///S:/p/d./",   "file:///S:/p/D%20/",
                                                      "file:///S:/p/d.%20/", "file:///S:/p/d%2E/", "file:///S:/p/d%20",
                                                      "file:///S:/p/D."};
    const std::vector<const char*> strippedFiles = {"file:///S:/p/f.txt%20", "file:///S:/p/f.txt.",
                                                    "file:///S:/p/F.TXT%20", "file:///S:/p/d./own.txt",
                                                    "file:///S:/p/d%20/own.txt"};
    // The URI's own text names something inside d or cwd, which its decoded path has lost.
    const std::vector<const char*> dotSegments = {
        "file:///S:/p/d/%2E%2E/f.txt", "file:///S:/p/d/%2e%2e/f.txt", "file:///S:/p/d/../f.txt", "file:///S:/p/cwd/..",
        "file:///S:/p/cwd/%2E%2E/",    "file:///S:/p/d/%2e/",         "file:///S:/p/d/.",        "file:///S:/p/./f.txt",
        "file:///S:/p/d/%2E/own.txt",
    };
    // A query or a fragment is no part of the path: the folder would be taken for the file.
    const std::vector<const char*> queries = {"file:///S:/p/?.txt",   "file:///S:/p/d/?x", "file:///S:/p/f.txt?",
                                              "file:///S:/p/f.txt#x", "file:///S:/p/d/#x", "file:///S:/p/d#x"};
    // Every spelling of T:'s root, which is no item of its own.
    const std::vector<const char*> rootsOfT = {
        "file:///T:/",    "file://T:",         "file://T:/",        "file:///T:",
        "file://%3F/T:/", "file://///%3F/T:/", "file:///T:/sub/..", "file:///%5C%5C%3F%5CT:%5C"};
    const std::string rootOfTAsShellItem = shellIDOf(LR"(T:\)")->toString().toStdString();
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
        {"a final dot or blank", strippedFolders, deletions(), kFalse},
        {"a final dot or blank", strippedFolders, movesAndCopies(), kInvalidArg},
        {"a final dot or blank", strippedFolders, folderMovesOnto(d, true), kInvalidArg},
        {"a final dot or blank", strippedFiles, deletions(), kFalse},
        {"a final dot or blank", strippedFiles, movesAndCopies(), kInvalidArg},
        {"dot segments", dotSegments, deletions(), kFalse},
        {"dot segments", dotSegments, movesAndCopies(), kInvalidArg},
        {"a query or fragment", queries, deletions(), kFalse},
        {"a query or fragment", queries, movesAndCopies(), kInvalidArg},
        {"the root of T:", rootsOfT, deletions(), kFalse},
        {"the root of T:", rootsOfT, movesAndCopies(), kInvalidArg},
        {"the root of T: as a shell item", {rootOfTAsShellItem.c_str()}, deletions(), kFalse},
        {"the root of T: as a shell item", {rootOfTAsShellItem.c_str()}, movesAndCopies(), kAnyError},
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

// Makes the temporary folder another one while it lives.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const wchar_t* folder) {
        const DWORD length = GetEnvironmentVariableW(L"TMP", nullptr, 0);
        if (length != 0) {
            std::wstring value(length, L'\0');
            value.resize(GetEnvironmentVariableW(L"TMP", value.data(), length));
            previous_ = value;
        }
        SetEnvironmentVariableW(L"TMP", folder);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() { SetEnvironmentVariableW(L"TMP", previous_ ? previous_->c_str() : nullptr); }

private:
    std::optional<std::wstring> previous_;
};

TEST(ItemGate, UniqueNamesAreMadeInsideTheirFolderOrNotAtAll) {
    const Drives drives;
    const P<ISystem> system = getSystem();
    // d is there, new is not: a refused name must not make it either.
    const auto d = [] { return uriOf("file:///S:/p/d/"); };
    const auto missing = [] { return uriOf("file:///S:/p/new/"); };
    using Make = std::function<P<IURI>(const String&, const String&)>;
    const std::pair<std::string, Make> makers[] = {
        {"createUniqueFile in d",
         [&](const String& p, const String& s) { return system->createUniqueFile(d().get(), p, s); }},
        {"createUniqueFolder in d",
         [&](const String& p, const String& s) { return system->createUniqueFolder(d().get(), p, s); }},
        {"createUniqueFile in new",
         [&](const String& p, const String& s) { return system->createUniqueFile(missing().get(), p, s); }},
        {"createUniqueFolder in new",
         [&](const String& p, const String& s) { return system->createUniqueFolder(missing().get(), p, s); }},
        {"createTemporaryFile", [&](const String& p, const String& s) { return system->createTemporaryFile(p, s); }},
        {"createTemporaryFolder",
         [&](const String& p, const String& s) { return system->createTemporaryFolder(p, s); }},
    };
    const TemporaryFolder temporary(LR"(S:\p\d\)");
    for (const char* part : {"..\\", "../", "..", ".", "a\\b", "a/b"}) {
        for (const bool asPrefix : {true, false}) {
            for (const auto& [name, maker] : makers) {
                // A structured binding in a lambda is C++20, which not every checker reads yet.
                const Make& make = maker;
                const std::map<std::string, std::string> before = drives.reset("");
                const String prefix = asPrefix ? String(part) : String("u"),
                             suffix = asPrefix ? String() : String(part);
                const auto [outcome, error] = call([&] { return make(prefix, suffix) != nullptr; });
                const std::string changed = changes(before, drives.snapshot(), "");
                EXPECT_TRUE(outcome == kInvalidArg && changed.empty())
                    << name << " with the " << (asPrefix ? "prefix " : "suffix ") << part << " answered "
                    << describe(outcome) << (error.empty() ? "" : " (" + error + ")") << ';' << changed;
            }
        }
    }
    // What lies inside is still made.
    drives.reset("");
    const P<IURI> made = system->createUniqueFile(d().get(), "..x", ".a.b");
    EXPECT_TRUE(drives.snapshot().contains("s/p/d/" + made->getName().toStdString())) << made->toString().toStdString();
}

// Wine lists Unix names that are none of Windows: joined to the folder, they would lead to the folder above, to the
// item that Windows makes of a final dot or blank, or to none.
TEST(ItemGate, CursorsHandOutOnlyTheURIsOfTheirFoldersOwnEntries) {
    const Drives drives;
    drives.reset(R"(touch 'p/tree/..\beside.txt' p/tree/x. 'p/tree/x ' p/tree/x && mkdir 'p/tree/..\sib')");
    // Made first, so that it ends after everything of the shell.
    const struct Apartment {
        Apartment() { CoInitialize(nullptr); }
        ~Apartment() { CoUninitialize(); }
    } apartment;
    const P<IFileSystem> disk = createObject<CFileSystem>();
    const P<IURI> tree = uriOf("file:///S:/p/tree/");
    const std::pair<std::string, P<IFileObjectCursor>> cursors[] = {
        {"the folder cursor", disk->getFolderCursor(tree.get(), nullString)},
        {"the manager's folder cursor", getFileSystemManager()->getFolderCursor(tree.get(), nullString)},
        {"the shell folder cursor", disk->getShellFolderCursor(tree.get())},
        {"the shell folder cursor of a shell item", disk->getShellFolderCursor(shellIDOf(LR"(S:\p\tree)").get())},
    };
    for (const auto& [name, cursor] : cursors) {
        std::set<std::string> uris;
        while (cursor->moveNext())
            uris.insert(cursor->getURI()->toString().toStdString());
        EXPECT_EQ(uris, (std::set<std::string>{"file:///S:/p/tree/own.txt", "file:///S:/p/tree/x"})) << name;
    }

    // The shell's own ids of those entries, which its listing gives, name no item either.
    const P<CShellFolder> folder = makeShellFolder(*pathToItemIDList(LR"(S:\p\tree)"));
    IEnumIDList* const items =
        folder->enumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    ASSERT_TRUE(items);
    std::map<std::string, std::optional<std::wstring>> paths;
    ITEMIDLIST* found = nullptr;
    for (ULONG count = 0; items->Next(1, &found, &count) == S_OK && found;) {
        const P<CItemIDList> item = makeItemIDList(found, false), full = makeItemIDListCopy(folder->getItemIDList());
        full->append(*item);
        paths[folder->getDisplayNameOf(*item, SHGDN_INFOLDER).toStdString()] =
            getItemPath(itemIDListToShellIDURI(*full, false).get());
    }
    items->Release();
    EXPECT_EQ(paths, (std::map<std::string, std::optional<std::wstring>>{
                         {R"(..\beside.txt)", std::nullopt},
                         {R"(..\sib)", std::nullopt},
                         {"own.txt", LR"(S:\p\tree\own.txt)"},
                         {"x", LR"(S:\p\tree\x)"},
                         {"x ", std::nullopt},
                         {"x.", std::nullopt},
                     }));
}

} // namespace
} // namespace tavo::win32
