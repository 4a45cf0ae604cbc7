#include <windows.h>

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "data/stream/FileReplacement.h"
#include "data/system/ISystem.h"
#include "tests/support/UnixTools.h"
#include "tests/win32/diskops/DiskTable.h"
#include "tests/win32/diskops/DiskTesting.h"

// A link is an item of its own. Under Wine a Unix link shows as what it leads to, and a handle opened through it is
// the target's, so an operation that takes the link for its target deletes or replaces what the link leads to.
namespace tavo::win32 {
namespace {

// With ZEL2_RECYCLE_BIN_ELSEWHERE=1 the recycle bin lies on a file system of its own, where Wine's shell cannot move
// the drive's items and deletes them for good instead. Wine finds its bin at the first undoable deletion of a process,
// so the bin moves before any test starts, and such a run is a process of its own.
class RecycleBinElsewhere : public testing::Environment {
public:
    void SetUp() override {
        const char* wanted = std::getenv("ZEL2_RECYCLE_BIN_ELSEWHERE");
        if (!wanted || std::string(wanted) != "1")
            return;
        scratch_.emplace();
        // The mount reaches no further than the namespace that scripts/with-wine gives the tests.
        const CommandResult mounted = tryUnix(
            *scratch_,
            R"([ "${ZEL2_PRIVATE_MOUNTS:-}" = 1 ] || { echo "no mount namespace of the tests' own" >&2; exit 1; }; )"
            R"(bin="$XDG_DATA_HOME/Trash" && mkdir -p "$bin" && mount -t tmpfs -o size=16m zel2-other-bin "$bin" && )"
            R"sh(mkdir "$bin/files" "$bin/info" && [ "$(stat -c %d "$bin")" != "$(stat -c %d .)" ])sh");
        if (mounted.exitCode != 0)
            GTEST_FAIL() << "the recycle bin could not move to a file system of its own: " << mounted.errors;
        mounted_ = true;
    }

    void TearDown() override {
        if (mounted_)
            tryUnix(*scratch_, R"(umount "$XDG_DATA_HOME/Trash")");
        scratch_.reset();
    }

private:
    std::optional<ScratchFolder> scratch_;
    bool mounted_ = false;
};

[[maybe_unused]] testing::Environment* const binElsewhere = testing::AddGlobalTestEnvironment(new RecycleBinElsewhere);

const std::string fileLink = "ln -s beside.txt p/lk";
const std::string folderLink = "ln -s d p/dl";

// What a tree may hold that leads out of it: links of every kind, and names that Windows would read as a way out.
struct Entry {
    std::string label;
    std::string more;
};
const Entry links[] = {
    {"a link to a file beside it", "ln -s ../beside.txt p/tree/bl"},
    {"a link to a folder beside it", "ln -s ../d p/tree/dl"},
    {"a link out of the drive's folder", "mkdir victim && printf v >victim/v.txt && ln -s ../../victim p/tree/out"},
    {"a link to its parent", "ln -s .. p/tree/up"},
    {"a link in a sub folder", "mkdir p/tree/sub && ln -s ../../sibling p/tree/sub/sl"},
    {"a dangling link", "ln -s nowhere p/tree/dangling"},
};
const Entry oddNames[] = {
    {"a folder ..\\sibling", R"(mkdir 'p/tree/..\sibling' && printf x >'p/tree/..\sibling/in.txt')"},
    {"a file ..\\beside.txt", R"(printf x >'p/tree/..\beside.txt')"},
};

TEST(Links, EveryDeletionTakesTheLinkItselfAndSparesWhatItLeadsTo) {
    const Drives drives;
    const std::vector<Operation> fileDeletions = deletions(kBothForms, "deleteFile"),
                                 folderDeletions = deletions(kBothForms, "Folder");
    const Row rows[] = {
        {"a link to a file", {"file:///S:/p/lk"}, fileDeletions, kTrue, {}, fileLink, "rm p/lk"},
        {"a link to a file", {"file:///S:/p/lk"}, folderDeletions, kFalse, {}, fileLink},
        {"a chain of links to a file",
         {"file:///S:/p/chain"},
         fileDeletions,
         kTrue,
         {},
         fileLink + " && ln -s lk p/chain",
         "rm p/chain"},
        {"a link to a folder",
         {"file:///S:/p/dl", "file:///S:/p/dl/"},
         folderDeletions,
         kTrue,
         {},
         folderLink,
         "rm p/dl"},
        {"a link to a folder", {"file:///S:/p/dl", "file:///S:/p/dl/"}, fileDeletions, kFalse, {}, folderLink},
        {"a link to an empty folder", {"file:///S:/p/el/"}, folderDeletions, kTrue, {}, "ln -s empty p/el", "rm p/el"},
        {"a chain of links to a folder",
         {"file:///S:/p/chain/"},
         folderDeletions,
         kTrue,
         {},
         folderLink + " && ln -s dl p/chain",
         "rm p/chain"},
        {"a link to an ancestor",
         {"file:///S:/p/d/sub/up/"},
         folderDeletions,
         kTrue,
         {},
         "ln -s ../.. p/d/sub/up",
         "rm p/d/sub/up"},
        // Wine does not show a link that leads nowhere, so that a deletion may find nothing there.
        {"a dangling link",
         {"file:///S:/p/dangling"},
         fileDeletions,
         kTrue | kFalse,
         {},
         "ln -s nowhere p/dangling",
         "rm p/dangling"},
        // It leads to nothing, so that a folder's deletion may take it or leave it.
        {"a dangling link",
         {"file:///S:/p/dangling/"},
         folderDeletions,
         kTrue | kFalse,
         {},
         "ln -s nowhere p/dangling",
         "rm p/dangling"},
        // A file of two names is a file: this name goes, the other keeps the bytes.
        {"a hard link to a file", {"file:///S:/p/hl"}, fileDeletions, kTrue, {}, "ln p/beside.txt p/hl", "rm p/hl"},
        // Each deletion keeps to its own kind.
        {"a folder", {"file:///S:/p/d/", "file:///S:/p/empty/"}, fileDeletions, kFalse},
    };
    expectRows(drives, rows);
}

TEST(Links, ATreeHoldingLinksGoesWholeForGoodAndNotAtAllToTheBin) {
    const Drives drives;
    std::vector<Row> rows;
    for (const Entry& entry : links) {
        rows.push_back(
            {entry.label, {"file:///S:/p/tree/"}, treeDeletions(kForGood), kTrue, {}, entry.more, "rm -r p/tree"});
    }
    // Where the bin lies on another file system, Wine's shell deletes such a tree for good instead, and goes through
    // its links and its names that hold a backslash. Only a tree of plain entries goes to the bin.
    for (const auto& entries : {std::span<const Entry>(links), std::span<const Entry>(oddNames)}) {
        for (const Entry& entry : entries)
            rows.push_back(
                {entry.label, {"file:///S:/p/tree/"}, deletions(kToTheBin, "Folder"), kOtherError, {}, entry.more});
    }
    rows.push_back({"a tree holding a hard link to a file beside it",
                    {"file:///S:/p/tree/"},
                    treeDeletions(kBothForms),
                    kTrue,
                    {},
                    "ln p/beside.txt p/tree/hl",
                    "rm -r p/tree"});
    rows.push_back({"a tree of plain entries",
                    {"file:///S:/p/tree/"},
                    deletions(kToTheBin, "Folder"),
                    kTrue,
                    {},
                    "mkdir p/tree/sub && printf x >p/tree/sub/in.txt",
                    "rm -r p/tree"});
    expectRows(drives, rows);
}

TEST(Links, AMoveOntoALinkReplacesTheLink) {
    const Drives drives;
    const auto file = [] { return uriOf("file:///S:/p/f.txt"); };
    const auto folder = [] { return uriOf("file:///S:/p/d/"); };
    const Row rows[] = {
        {"a link to a file",
         {"file:///S:/p/lk"},
         {systemMoveFile(file, true)},
         kTrue,
         {},
         fileLink,
         "rm p/lk && mv p/f.txt p/lk"},
        {"a link to a folder",
         {"file:///S:/p/dl/", "file:///S:/p/dl"},
         {systemMoveFolder(folder, true)},
         kTrue,
         {},
         "ln -s sibling p/dl",
         "rm p/dl && mv p/d p/dl"},
        {"a tree holding links",
         {"file:///S:/p/tree/"},
         {systemMoveFolder(folder, true)},
         kTrue,
         {},
         "ln -s ../beside.txt p/tree/bl && ln -s ../sibling p/tree/dl",
         "rm -r p/tree && mv p/d p/tree"},
        {"a hard link to a file",
         {"file:///S:/p/hl"},
         {systemMoveFile(file, true)},
         kTrue,
         {},
         "ln p/beside.txt p/hl",
         "rm p/hl && mv p/f.txt p/hl"},
        // A rename would put the file in the link's place and cut the file that it leads to off from its name.
        {"a link to a file",
         {"file:///S:/p/lk"},
         {{"replaceFileContent", [](const IURI* uri) { return replaceFileContent(uri, "new"); }}},
         kFalse,
         {},
         fileLink},
    };
    expectRows(drives, rows);
}

// Another process swaps the folders of a tree with links to a folder outside it (S:\victim2) while the tree is being
// deleted, and back again, over and over. Whatever the deletion answers, it must never reach into S:\victim2, which
// holds files of the very names that the folders hold.
class Swapper {
public:
    static constexpr const char* kFolders = "a b c d e f g h";

    explicit Swapper(const Drives& drives) : drives_(drives) {
        try {
            start();
        } catch (...) {
            stop();
            throw;
        }
    }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;
    ~Swapper() { stop(); }

    // The tree: S:\race with its folders, each of which the swapper trades for a link of S:\swap to S:\victim2.
    static std::string tree() {
        const std::string files = "x0 x1 x2 x3 x4 x5 x6 x7 x8 x9";
        return "mkdir race swap victim2 && for f in " + files + "; do printf v >victim2/$f; done && for n in " +
               kFolders + "; do mkdir race/$n && ln -s ../victim2 swap/$n && for f in " + files +
               "; do printf x >race/$n/$f; done; done";
    }

private:
    // Answers once the first swaps are done. The swapper ends by itself too, should the test die first.
    void start() const {
        drives_.inS(R"(rm -f ../stop ../ready ../stopped && cat >../swapper.py <<'EOF'
import ctypes, os, sys, time
os.closerange(3, 4096)
libc = ctypes.CDLL(None, use_errno=True)
names = [name.encode() for name in sys.argv[1:]]
ready, deadline = False, time.monotonic() + 120
while not os.path.exists('../stop') and time.monotonic() < deadline:
    for name in names:
        libc.renameat2(-100, b'race/' + name, -100, b'swap/' + name, 2)  # AT_FDCWD, RENAME_EXCHANGE
    if not ready:
        open('../ready', 'w').close()
        ready = True
open('../stopped', 'w').close()
EOF
/usr/bin/python3 ../swapper.py )" +
                    std::string(kFolders) +
                    R"( </dev/null >../swapper.log 2>&1 & echo $! >../swapper.pid
i=0; while [ ! -e ../ready ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i + 1)); done; [ -e ../ready ])");
    }

    // Kills it when it does not stop in time.
    void stop() const {
        try {
            drives_.inS(R"(touch ../stop; pid=$(cat ../swapper.pid) || exit 0; i=0; )"
                        R"(while [ ! -e ../stopped ] && [ $i -lt 300 ]; do sleep 0.01; i=$((i + 1)); done; )"
                        R"([ -e ../stopped ] || kill -9 "$pid"; rm -f ../swapper.pid; true)");
        } catch (const std::exception&) {
        }
    }

    const Drives& drives_;
};

TEST(LinkRace, ADeletionThatFoldersTurnIntoLinksUnderNeverLeavesItsTree) {
    const Drives drives;
    const char* asked = std::getenv("ZEL2_RACE_ROUNDS");
    const int rounds = asked ? std::atoi(asked) : 100;
    int robbed = 0, filesLost = 0, failed = 0;
    for (int round = 0; round < rounds; ++round) {
        drives.reset(Swapper::tree());
        Outcome outcome;
        {
            const Swapper swapper(drives);
            outcome = call([] { return getSystem()->deleteFolderRecursive(uriOf("file:///S:/race/").get()); }).first;
        }
        failed += outcome != kTrue;
        const int lost = 10 - std::stoi(drives.inS("find victim2 -type f 2>/dev/null | wc -l"));
        robbed += lost > 0;
        filesLost += lost;
    }
    EXPECT_EQ(robbed, 0) << "in " << robbed << " of " << rounds << " rounds the deletion removed files of S:\\victim2, "
                         << filesLost << " in all; " << failed << " deletions did not answer true";
}

} // namespace
} // namespace tavo::win32
