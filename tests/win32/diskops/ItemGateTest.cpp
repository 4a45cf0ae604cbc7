#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "core/error/Errors.h"
#include "data/filesystem/IFileSystemManager.h"
#include "data/system/ISystem.h"
#include "data/uri/CURI.h"
#include "tests/support/UnixTools.h"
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

// What a call did.
enum Outcome : unsigned {
    kTrue = 1,
    kFalse = 2,
    kInvalidArg = 4, // CInvalidArgError
    kOtherError = 8, // any other CError
    kStranger = 16,  // anything else that was thrown
};
constexpr unsigned kAnyError = kInvalidArg | kOtherError;
constexpr unsigned kAnything = kTrue | kFalse | kAnyError;

std::string describe(unsigned outcomes) {
    std::string text;
    for (const auto& [outcome, name] : {std::pair{kTrue, "true"},
                                        {kFalse, "false"},
                                        {kInvalidArg, "CInvalidArgError"},
                                        {kOtherError, "another CError"},
                                        {kStranger, "a stranger exception"}}) {
        if (outcomes & outcome)
            text += (text.empty() ? "" : " or ") + std::string(name);
    }
    return text;
}

std::pair<Outcome, std::string> call(const std::function<bool()>& run) {
    try {
        return {run() ? kTrue : kFalse, ""};
    } catch (const CInvalidArgError& error) {
        return {kInvalidArg, error.getDescription().toStdString()};
    } catch (const CError& error) {
        return {kOtherError, error.getDescription().toStdString()};
    } catch (const CException& error) {
        return {kStranger, error.getDescription().toStdString()};
    } catch (const std::exception& error) {
        return {kStranger, error.what()};
    }
}

// Two drives of the test's own: S:, which holds the current folder S:\p\cwd, and T:. Both are folders of a scratch
// folder, so that no relative or drive-relative spelling can reach the build folder, where the test starts.
class Drives {
public:
    Drives() {
        runUnix(scratch_, R"(mkdir s t && ln -sfn "$PWD/s" "$ZEL2_TEST_PREFIX/dosdevices/s:" && )"
                          R"(ln -sfn "$PWD/t" "$ZEL2_TEST_PREFIX/dosdevices/t:")");
    }
    Drives(const Drives&) = delete;
    Drives& operator=(const Drives&) = delete;
    // The Unix side removes the links too, at which the scratch folder's own removal would not end under Wine.
    ~Drives() {
        tryUnix(scratch_, R"(rm -f "$ZEL2_TEST_PREFIX/dosdevices/s:" "$ZEL2_TEST_PREFIX/dosdevices/t:"; rm -rf s t)");
    }

    // Makes the tree afresh, and answers its snapshot: sentinels in the current folder, beside it, above it and on
    // T:, and the items that the operations name. Each file holds its own name, so that a file copied over another one
    // shows. `more` completes it, in S:, where Windows cannot: odd Unix names, links.
    std::map<std::string, std::string> reset(const std::string& more) const {
        std::string folders, files;
        for (const std::string file : {
                 "above.txt",
                 "s/root.txt",
                 "s/p/beside.txt",
                 "s/p/sibling/sentinel.txt",
                 "s/p/cwd/here.txt",
                 "s/p/cwd/sub/in.txt",
                 "s/p/cwd/t/x/in.txt",
                 "s/p/cwd/t/x.txt",
                 "s/p/t/x/own.txt",
                 "s/p/t/xy/in.txt",
                 "s/p/other/in.txt",
                 "s/p/f.txt",
                 "s/p/d/own.txt",
                 "s/p/d/sub/own.txt",
                 "s/p/tree/own.txt",
                 "t/root.txt",
                 "t/sub/in.txt",
             }) {
            folders += ' ' + file.substr(0, file.rfind('/') + 1);
            files += ' ' + file;
        }
        // Without a process for each file, which would make the test slow.
        const std::string command = "rm -rf s t above.txt && mkdir -p s/p/empty t" + folders + " && for f in" + files +
                                    R"sh(; do printf %s "$f" >"$f" || exit 1; done)sh";
        return snapshot(command + (more.empty() ? "" : " && (cd s && " + more + ")") + " && ");
    }

    // What the Unix side sees, links as links, also when a drive's folder went: each item's path, and what it is, a
    // file by the digest of its bytes.
    std::map<std::string, std::string> snapshot(const std::string& first = {}) const {
        std::istringstream lines(runUnix(
            scratch_,
            first + R"(find s t ! -type f -printf '%p %y\n' 2>/dev/null; )"
                    R"(find above.txt s t -type f -exec md5sum {} + 2>/dev/null | sed 's/^\(.*\)  \(.*\)$/\2 \1/')"));
        std::map<std::string, std::string> items;
        for (std::string line; std::getline(lines, line);) {
            const size_t space = line.rfind(' ');
            items[line.substr(0, space)] = line.substr(space + 1);
        }
        return items;
    }

private:
    ScratchFolder scratch_;
};

// How the tree changed, leaving out the item that may go and what it holds; of a folder that went, its contents go
// unsaid.
std::string changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
                    const std::string& mayGo) {
    const auto unsaid = [&](const std::string& path, const std::string& shown) {
        return (!mayGo.empty() && (path == "s/" + mayGo || path.starts_with("s/" + mayGo + '/'))) ||
               (!shown.empty() && path.starts_with(shown + '/'));
    };
    std::string lost, changed, made, shown;
    for (const auto& [path, what] : before) {
        const auto kept = after.find(path);
        if (unsaid(path, shown))
            continue;
        if (kept == after.end())
            lost += ' ' + (shown = path);
        else if (kept->second != what)
            changed += ' ' + path;
    }
    shown.clear();
    for (const auto& [path, what] : after) {
        if (!before.contains(path) && !unsaid(path, shown))
            made += ' ' + (shown = path);
    }
    return (lost.empty() ? "" : " lost" + lost + ';') + (changed.empty() ? "" : " changed" + changed + ';') +
           (made.empty() ? "" : " made" + made + ';');
}

struct Operation {
    std::string name;
    std::function<bool(const IURI*)> run;
};

P<IURI> shellIDOf(const wchar_t* folder) {
    return itemIDListToShellIDURI(*pathToItemIDList(String::fromWide(folder)), true);
}

enum Forms : unsigned { kForGood = 1, kToTheBin = 2, kBothForms = 3 };

// The three places that delete, in the forms asked for, with the URI under test.
std::vector<Operation> deletions(unsigned forms = kBothForms) {
    const bool forGood = forms & kForGood, undoable = forms & kToTheBin;
    const P<IFileSystem> manager = getFileSystemManager(), disk = createObject<CFileSystem>();
    const P<ISystem> system = getSystem();
    std::vector<Operation> all;
    for (const auto& place : {std::pair{std::string("manager "), manager}, {"CFileSystem ", disk}}) {
        const P<IFileSystem> files = place.second;
        for (const bool toBin : {false, true}) {
            if (toBin ? !undoable : !forGood)
                continue;
            const std::string form = toBin ? " undoable" : "";
            all.push_back(
                {place.first + "deleteFile" + form, [=](const IURI* uri) { return files->deleteFile(uri, toBin); }});
            all.push_back({place.first + "deleteFolder" + form,
                           [=](const IURI* uri) { return files->deleteFolder(uri, toBin); }});
            all.push_back({place.first + "deleteFolderRecursive" + form,
                           [=](const IURI* uri) { return files->deleteFolderRecursive(uri, toBin); }});
        }
    }
    if (forGood) {
        all.push_back({"ISystem deleteFile", [=](const IURI* uri) { return system->deleteFile(uri); }});
        all.push_back({"ISystem deleteFolder", [=](const IURI* uri) { return system->deleteFolder(uri); }});
        all.push_back(
            {"ISystem deleteFolderRecursive", [=](const IURI* uri) { return system->deleteFolderRecursive(uri); }});
    }
    if (undoable) {
        all.push_back({"ISystem deleteFileUndoable", [=](const IURI* uri) { return system->deleteFileUndoable(uri); }});
        all.push_back(
            {"ISystem deleteFolderUndoable", [=](const IURI* uri) { return system->deleteFolderUndoable(uri); }});
    }
    return all;
}

std::vector<Operation> treeDeletions(unsigned forms) {
    std::vector<Operation> trees;
    for (Operation& operation : deletions(forms)) {
        if (operation.name.find("Recursive") != std::string::npos ||
            operation.name.find("FolderUndoable") != std::string::npos)
            trees.push_back(std::move(operation));
    }
    return trees;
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

// The folder moves of the manager and of the system object, from `source` to the URI under test.
Operation managerMoveFolder(const std::function<P<IURI>()>& source, bool overwrite) {
    return {std::string("manager moveFolder") + (overwrite ? " overwriting" : ""),
            [=](const IURI* u) { return getFileSystemManager()->moveFolder(source().get(), u, overwrite); }};
}

Operation systemMoveFolder(const std::function<P<IURI>()>& source, bool overwrite) {
    return {std::string("ISystem moveFolder") + (overwrite ? " overwriting" : ""), [=](const IURI* u) {
                getSystem()->moveFolder(source().get(), u, overwrite);
                return true;
            }};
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

struct Row {
    std::string label;
    std::vector<const char*> uris;
    std::vector<Operation> operations;
    unsigned answers;       // what each call may answer
    std::string mayGo = {}; // the item below S: that the URI names, which may go
    std::string more = {};  // a line of sh that completes the tree, run in S:
};

TEST(ItemGate, DestructiveOperationsReachOnlyWhatTheURINames) {
    const Drives drives;
    // Not on T:, so that T:. is T:'s root.
    const wchar_t* const currentFolder = LR"(S:\p\cwd)";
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
    // The tree is made afresh only after a call that changed it, or for another row's tree: most calls are refused.
    std::map<std::string, std::string> before;
    const std::string* madeFor = nullptr;
    for (const Row& row : rows) {
        for (const char* text : row.uris) {
            for (const Operation& operation : row.operations) {
                if (!madeFor || *madeFor != row.more)
                    before = drives.reset(row.more);
                madeFor = &row.more;
                const P<IURI> uri = uriOf(text);
                const auto [outcome, error] = [&] {
                    const CurrentFolder here(currentFolder);
                    return call([&] { return operation.run(uri.get()); });
                }();
                const std::map<std::string, std::string> after = drives.snapshot();
                const std::string changed = changes(before, after, row.mayGo);
                if (after != before)
                    madeFor = nullptr;
                EXPECT_TRUE((outcome & row.answers) && changed.empty())
                    << "row " << row.label << ": " << operation.name << " of " << text << " answered "
                    << describe(outcome) << (error.empty() ? "" : " (" + error + ")") << ", expected "
                    << describe(row.answers) << ';' << changed;
            }
        }
    }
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
            for (const auto& [name, make] : makers) {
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
