/*
 * Runs tables of disk operations against a tree on two Wine drives and compares what the Unix side
 * sees before and after. expectRows drives it all: it has Drives build the tree, runs an operation
 * through call, which turns its answer or exception into an Outcome, takes a new snapshot and lets
 * changes put the difference into words. The builders deletions, treeDeletions and the three moves
 * supply the operations. An empty text from changes means that nothing unexpected happened, and
 * the whole judgement rests on that.
 */
#include "tests/win32/diskops/DiskTable.h"

#include <windows.h>

#include <sstream>

#include <gtest/gtest.h>

#include "core/error/Errors.h"
#include "data/filesystem/IFileSystemManager.h"
#include "data/system/ISystem.h"
#include "data/uri/CURI.h"
#include "tests/support/UnixTools.h"
#include "tests/win32/diskops/DiskTesting.h"
#include "win32/files/CFileSystem.h"

namespace tavo::win32 {

// Takes a set of Outcome bits, not just one: 6, which is kFalse and kInvalidArg, gives "false or
// CInvalidArgError".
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

// The first handler that fits takes the exception, so the order runs from the special to the
// general: with CError first, a CInvalidArgError would count as kOtherError.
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

Drives::Drives() {
    // The n in "ln -sfn" replaces a link left at that name; without it ln would follow the old
    // link and put the new one inside the folder it leads to.
    runUnix(scratch_, R"(mkdir s t && ln -sfn "$PWD/s" "$ZEL2_TEST_PREFIX/dosdevices/s:" && )"
                      R"(ln -sfn "$PWD/t" "$ZEL2_TEST_PREFIX/dosdevices/t:")");
}

// The Unix side removes the links too, at which the scratch folder's own removal would not end under Wine. Wine knows
// its drives by the file index of their folders, and looks again at most once a second: a folder made sooner could take
// over the index, and be taken for S:'s root.
Drives::~Drives() {
    tryUnix(scratch_,
            R"(rm -f "$ZEL2_TEST_PREFIX/dosdevices/s:" "$ZEL2_TEST_PREFIX/dosdevices/t:"; sleep 2; rm -rf s t)");
}

// Builds one line of sh from the list, so a name in it must hold no space or other character that
// the shell reads.
Snapshot Drives::reset(const std::string& more) const {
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
        // For "s/p/f.txt" this adds "s/p/". For "above.txt" rfind finds nothing, npos + 1 wraps to
        // 0, and no folder is added. Repeated folders do no harm to mkdir -p.
        folders += ' ' + file.substr(0, file.rfind('/') + 1);
        files += ' ' + file;
    }
    // Without a process for each file, which would make the test slow. The drives' own folders stay: Wine would take a
    // new folder that got the old one's file index for the drive's root for up to a second.
    const std::string command =
        "mkdir -p s t && find s t -mindepth 1 -delete && rm -f above.txt && mkdir -p s/p/empty" + folders +
        " && for f in" + files + R"sh(; do printf %s "$f" >"$f" || exit 1; done)sh";
    // The parentheses keep the cd to a subshell, as the snapshot's own commands, which follow in
    // the same line, need the scratch folder as their current one.
    return snapshot(command + (more.empty() ? "" : " && (cd s && " + more + ")") + " && ");
}

// The text in `first` is put directly before the find, so it has to bring its own " && ". Anything
// but a regular file gets its type letter, such as d for a folder or l for a link; for files sed
// turns md5sum's "digest  path" into "path digest".
Snapshot Drives::snapshot(const std::string& first) const {
    std::istringstream lines(runUnix(
        scratch_, first +
                      R"(find s t ! -type f -printf '%p %y\n' 2>/dev/null; )"
                      R"(find above.txt s t -type f -exec md5sum {} + 2>/dev/null | sed 's/^\(.*\)  \(.*\)$/\2 \1/')"));
    Snapshot items;
    for (std::string line; std::getline(lines, line);) {
        // Split at the last space, since a path may hold spaces while a digest or type letter does
        // not.
        const size_t space = line.rfind(' ');
        items[line.substr(0, space)] = line.substr(space + 1);
    }
    return items;
}

std::string Drives::inS(const std::string& command) const {
    return runUnix(scratch_, "cd s && " + command);
}

std::string changes(const Snapshot& before, const Snapshot& after, const std::string& mayGo) {
    std::vector<std::string> going;
    std::istringstream names(mayGo);
    // "p/tree" becomes "s/p/tree", which covers itself and "s/p/tree/own.txt" but not "s/p/tree2",
    // because the comparison includes the separator.
    for (std::string name; names >> name;)
        going.push_back("s/" + name);
    const auto unsaid = [&](const std::string& path, const std::string& shown) {
        for (const std::string& item : going) {
            if (path == item || path.starts_with(item + '/'))
                return true;
        }
        return !shown.empty() && path.starts_with(shown + '/');
    };
    // `shown` is the item last reported. The map is sorted, so a folder comes before what it
    // holds: when s/p/d goes with its files, the text is just " lost s/p/d;".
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
    // The second pass begins with nothing reported, so an item lost in the first cannot silence
    // one that was made.
    shown.clear();
    for (const auto& [path, what] : after) {
        if (!before.contains(path) && !unsaid(path, shown))
            made += ' ' + (shown = path);
    }
    return (lost.empty() ? "" : " lost" + lost + ';') + (changed.empty() ? "" : " changed" + changed + ';') +
           (made.empty() ? "" : " made" + made + ';');
}

// Both forms together give 17 operations: six for each of the two file systems and five for the
// system object. The names matter beyond messages, as the overload below and treeDeletions choose
// by them.
std::vector<Operation> deletions(unsigned forms) {
    const bool forGood = forms & kForGood, undoable = forms & kToTheBin;
    const P<IFileSystem> manager = getFileSystemManager(), disk = createObject<CFileSystem>();
    const P<ISystem> system = getSystem();
    std::vector<Operation> all;
    // The manager and a CFileSystem of its own go through the same six calls, so a difference
    // between them shows in the same row.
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

// The comparison heeds case and spaces: "FolderUndoable" finds "ISystem deleteFolderUndoable" but
// not "manager deleteFolder undoable".
std::vector<Operation> deletions(unsigned forms, const std::string& part) {
    std::vector<Operation> chosen;
    for (Operation& operation : deletions(forms)) {
        if (operation.name.find(part) != std::string::npos)
            chosen.push_back(std::move(operation));
    }
    return chosen;
}

// With both forms this gives five names with "Recursive" and the system object's
// deleteFolderUndoable, which takes the tree without saying so in its name. No name holds both
// parts, so none comes twice.
std::vector<Operation> treeDeletions(unsigned forms) {
    std::vector<Operation> trees = deletions(forms, "Recursive");
    for (Operation& operation : deletions(forms, "FolderUndoable"))
        trees.push_back(std::move(operation));
    return trees;
}

// The source is a function and not a URI, so it is asked for anew at each call, when the tree
// stands and the current folder is set.
Operation managerMoveFolder(const std::function<P<IURI>()>& source, bool overwrite) {
    return {std::string("manager moveFolder") + (overwrite ? " overwriting" : ""),
            [=](const IURI* u) { return getFileSystemManager()->moveFolder(source().get(), u, overwrite); }};
}

// A return without an exception counts as true, so a row with this operation never sees kFalse;
// the same goes for systemMoveFile.
Operation systemMoveFolder(const std::function<P<IURI>()>& source, bool overwrite) {
    return {std::string("ISystem moveFolder") + (overwrite ? " overwriting" : ""), [=](const IURI* u) {
                getSystem()->moveFolder(source().get(), u, overwrite);
                return true;
            }};
}

Operation systemMoveFile(const std::function<P<IURI>()>& source, bool overwrite) {
    return {std::string("ISystem moveFile") + (overwrite ? " overwriting" : ""), [=](const IURI* u) {
                getSystem()->moveFile(source().get(), u, overwrite);
                return true;
            }};
}

void expectRows(const Drives& drives, std::span<const Row> rows) {
    // Not on T:, so that T:. is T:'s root.
    const wchar_t* const currentFolder = LR"(S:\p\cwd)";
    // The tree is made afresh only after a call that changed it, or for another row's tree: most calls are refused.
    Snapshot before;
    // The `more` text for which the tree on disk was made, or null when it must be made again.
    // Texts are compared, not addresses, so neighbouring rows with equal `more` can share a tree.
    const std::string* madeFor = nullptr;
    for (const Row& row : rows) {
        // The wanted result is made once for each row, by running `done` after `more`. It leaves
        // the disk in that state, so the tree must be reset before the first call.
        const Snapshot done =
            row.done.empty() ? Snapshot() : drives.reset(row.more + (row.more.empty() ? "" : " && ") + row.done);
        if (!row.done.empty())
            madeFor = nullptr;
        for (const char* text : row.uris) {
            for (const Operation& operation : row.operations) {
                if (!madeFor || *madeFor != row.more)
                    before = drives.reset(row.more);
                madeFor = &row.more;
                const P<IURI> uri = uriOf(text);
                // The inner function ends the stay in S:\p\cwd before the snapshot and the next
                // reset, which deletes that folder.
                const auto [outcome, error] = [&] {
                    const CurrentFolder here(currentFolder);
                    return call([&] { return operation.run(uri.get()); });
                }();
                const Snapshot after = drives.snapshot();
                if (after != before)
                    madeFor = nullptr;
                // Without `done` the tree may lose only what mayGo names. With it, true is
                // measured against the wanted result, and any other answer against the untouched
                // tree.
                const std::string changed = row.done.empty()   ? changes(before, after, row.mayGo)
                                            : outcome == kTrue ? changes(done, after, "")
                                                               : changes(before, after, "");
                // Both must hold: an allowed answer does not excuse a change, nor an intact tree a
                // wrong answer. The expectation does not stop the test, so the remaining calls
                // still run.
                EXPECT_TRUE((outcome & row.answers) && changed.empty())
                    << "row " << row.label << ": " << operation.name << " of " << text << " answered "
                    << describe(outcome) << (error.empty() ? "" : " (" + error + ")") << ", expected "
                    << describe(row.answers) << ';'
                    << (changed.empty() || row.done.empty() ? ""
                        : outcome == kTrue                  ? " against what it should leave:"
                                                            : " against the tree before:")
                    << changed;
            }
        }
    }
}

} // namespace tavo::win32
