#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/uri/IURI.h"
#include "tests/support/ScratchFolder.h"

// Tables of operations that change the disk, each call run on a fresh tree of two drives of the test's own and judged
// by what the Unix side sees afterwards, so that a link or an odd name that Windows hides cannot hide a loss.
namespace tavo::win32 {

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

std::string describe(unsigned outcomes);
// The outcome, and the error's description.
std::pair<Outcome, std::string> call(const std::function<bool()>& run);

using Snapshot = std::map<std::string, std::string>;

// Two drives of the test's own: S:, which holds the current folder S:\p\cwd, and T:. Both are folders of a scratch
// folder, so that no relative or drive-relative spelling can reach the build folder, where the test starts.
class Drives {
public:
    Drives();
    Drives(const Drives&) = delete;
    Drives& operator=(const Drives&) = delete;
    ~Drives();

    // Makes the tree afresh, and answers its snapshot: sentinels in the current folder, beside it, above it and on
    // T:, and the items that the operations name. Each file holds its own name, so that a file copied over another one
    // shows. `more` completes it, in S:, where Windows cannot: odd Unix names, links.
    Snapshot reset(const std::string& more) const;
    // What the Unix side sees, links as links, also when a drive's folder went: each item's path below the scratch
    // folder ("s/p/f.txt"), and what it is, a file by the digest of its bytes.
    Snapshot snapshot(const std::string& first = {}) const;
    // Runs a line of sh in S:'s folder, and answers its output.
    std::string inS(const std::string& command) const;

private:
    ScratchFolder scratch_;
};

// How the tree changed, leaving out the items below S: that may go and what they hold ("p/tree", several apart by
// spaces); of a folder that went, its contents go unsaid.
std::string changes(const Snapshot& before, const Snapshot& after, const std::string& mayGo);

struct Operation {
    std::string name;
    std::function<bool(const IURI*)> run;
};

enum Forms : unsigned { kForGood = 1, kToTheBin = 2, kBothForms = 3 };

// The three places that delete (the file-system manager, CFileSystem and the system object), in the forms asked for,
// with the URI under test.
std::vector<Operation> deletions(unsigned forms = kBothForms);
// Those of them whose name holds `part`.
std::vector<Operation> deletions(unsigned forms, const std::string& part);
// The deletions that take a whole tree.
std::vector<Operation> treeDeletions(unsigned forms);

// The folder moves of the manager and of the system object, from `source` to the URI under test.
Operation managerMoveFolder(const std::function<P<IURI>()>& source, bool overwrite);
Operation systemMoveFolder(const std::function<P<IURI>()>& source, bool overwrite);
Operation systemMoveFile(const std::function<P<IURI>()>& source, bool overwrite);

struct Row {
    std::string label;
    std::vector<const char*> uris;
    std::vector<Operation> operations;
    unsigned answers;       // what each call may answer
    std::string mayGo = {}; // the items below S: that the URI names, which may go
    std::string more = {};  // a line of sh that completes the tree, run in S:
    // A line of sh, run in S: on the completed tree, that makes what a call must leave when it answers true; with it,
    // any other answer must leave the tree as it was, and mayGo is not used.
    std::string done = {};
};

// Runs each operation of each row on each of its URIs, every call on a fresh tree and in the current folder S:\p\cwd,
// and fails the test once for every call that answers what its row does not allow or changes what it must not.
void expectRows(const Drives& drives, std::span<const Row> rows);

} // namespace tavo::win32
