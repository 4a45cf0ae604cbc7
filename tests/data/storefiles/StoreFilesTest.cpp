/*
 * Makes the writing of a settings file fail, stop half-way or meet odd neighbours, then checks
 * what is left in the folder. The tests run over both entries of kStoreKinds, with a scratch
 * folder of their own for each case. A hook or disk fault is held in an inner block, so the checks
 * and the later flush behind that block run without it. The hooks are plain functions without a
 * context, so they hand over what they saw through the globals moment and creationTimeGiven, which
 * a test has to reset before it arms a hook that fills them.
 */
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/store/CJsonValueStore.h"
#include "data/store/CXmlValueStore.h"
#include "data/uri/URIErrors.h"
#include "tests/data/storefiles/StoreKinds.h"
#include "tests/support/DiskFault.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnixTools.h"

namespace tavo {
namespace {

using testing::ElementsAre;

// A folder that may hold Unix links, at which its own removal would not end under Wine: the Unix side empties it.
class FolderWithLinks : public ScratchFolder {
public:
    // A derived destructor runs before that of its base, so the links are gone when ScratchFolder
    // begins its own removal. The -- keeps a name that starts with a dash from being taken for an
    // option.
    ~FolderWithLinks() { tryUnix(*this, "rm -rf -- *"); }
};

// What the hooks below saw at the moment that the new file was to take the old one's place.
struct Moment {
    // The bytes of the old file. They stay empty where the hook was not called, by which the test
    // tells whether there is a moment to check.
    std::string replaced;
    std::string replacement;
};
// Filled by cutOffBeforeReplacing alone.
Moment moment;

// The bytes may all have been written by then; only the promise that they are on the disk is
// refused.
BOOL WINAPI failToFlush(HANDLE) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
}

// Takes the size first and fills the string with zeros. If the file then cannot be opened, the
// zeros remain, and the comparisons in the test fail instead of passing by chance.
std::string readPath(const wchar_t* path) {
    std::string bytes(static_cast<size_t>(std::filesystem::file_size(path)), '\0');
    // Sharing for reading only: the open fails while another handle can still write to the file,
    // so a new file must have been closed before it is moved.
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD done = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    return bytes;
}

// A process cut off here leaves what the hook sees on the disk.
BOOL WINAPI cutOffBeforeReplacing(const wchar_t* replacement, const wchar_t* replaced, DWORD) {
    // Both files are read before the error is set, since the calls that read them may change the
    // thread's last error.
    moment = {readPath(replaced), readPath(replacement)};
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
}

// Another process removes the old file just before the new one is to take its place, which then cannot.
BOOL WINAPI removeAndFailToMove(const wchar_t*, const wchar_t* replaced, DWORD) {
    // The error comes after the deletion, which could overwrite it.
    DeleteFileW(replaced);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// Touches nothing on the disk, so what is in the folder afterwards is the store's own doing.
BOOL WINAPI failToMove(const wchar_t*, const wchar_t*, DWORD) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// One way for a write to fail, armed only when a test asks for it.
struct Fault {
    const char* what;
    // The fault lasts as long as the returned pointer. A shared_ptr<void> remembers how to destroy
    // the object it was made for, so DiskFault and ImportHook fit behind one type.
    std::function<std::shared_ptr<void>()> arm;
};

// In the order of a write: no byte gets through, some do, all do but are not flushed, and all is
// ready except the move. Only the last entry fills moment.
const Fault kFaults[] = {
    {"the disk is full", [] { return std::make_shared<DiskFault>(DiskFault::kWriting, 0, kTestProgram); }},
    {"the disk fills after 8,192 bytes",
     [] { return std::make_shared<DiskFault>(DiskFault::kWriting, 8192, kTestProgram); }},
    {"the data does not reach the disk",
     [] { return std::make_shared<ImportHook>(kTestProgram, "FlushFileBuffers", failToFlush); }},
    {"the process is cut off before the replacement",
     [] { return std::make_shared<ImportHook>(kTestProgram, "MoveFileExW", cutOffBeforeReplacing); }},
};

// Each fault is tried on a filled store. The old file must survive byte for byte, and the change
// that failed must still reach the disk with a later flush.
TEST(StoreFiles, AWriteThatFailsOnTheWayLeavesTheOldFileWholeAndNoOtherFile) {
    for (const StoreKind& kind : kStoreKinds) {
        for (const Fault& fault : kFaults) {
            SCOPED_TRACE(std::string(kind.file) + ", " + fault.what);
            const ScratchFolder folder;
            const auto store = kind.open(folder.uri(kind.file));
            fillStore(*store);
            const std::string old = folder.read(kind.file);
            // A shorter file would fit into the 8,192 bytes that the second fault lets through,
            // and that fault would never strike.
            ASSERT_GT(old.size(), 8192U);
            // The value from the previous store kind would otherwise pass for one of this round,
            // as three of the four faults do not set it.
            moment = {};
            {
                // Armed over both calls below, because a store may write as early as setString or
                // wait until flush. Either may be the one that throws.
                const auto armed = fault.arm();
                EXPECT_THROW(
                    {
                        store->setString("changed", "new");
                        store->flush();
                    },
                    CError);
            }
            if (!moment.replaced.empty()) {
                // Compared inside EXPECT_TRUE so that a failure does not print two files of
                // thousands of bytes.
                EXPECT_TRUE(moment.replaced == old) << "the file has changed before its replacement";
                EXPECT_TRUE(moment.replacement.find("changed") != std::string::npos) << "the new file is not whole";
            }
            EXPECT_THAT(listFolder(folder), ElementsAre(kind.file));
            // Checked apart from the content, since a difference in size is a short and telling
            // message.
            EXPECT_EQ(folder.read(kind.file).size(), old.size());
            EXPECT_TRUE(folder.read(kind.file) == old) << "the file has changed";
            expectFileFilled(kind, folder.uri(kind.file), "changed");

            // No setString comes before this flush: the store must still know that "changed" is
            // unsaved after the failure.
            store->flush();
            EXPECT_THAT(listFolder(folder), ElementsAre(kind.file));
            EXPECT_EQ(kind.open(folder.uri(kind.file))->getString("changed", ""), "new");
        }
    }
}

// There is no old file here, so the failed move must leave an empty folder. The error code of the
// hook, access denied, decides which exception type is expected.
TEST(StoreFiles, ANewFileThatCannotTakeItsPlaceGoes) {
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.file);
        const ScratchFolder folder;
        const auto store = kind.open(folder.uri(kind.file));
        {
            const ImportHook hook(kTestProgram, "MoveFileExW", failToMove);
            EXPECT_THROW(
                {
                    store->setString("a", "b");
                    store->flush();
                },
                CFileAccessDeniedError);
        }
        EXPECT_THAT(listFolder(folder), ElementsAre());
    }
}

// The opposite of the test before: with the old file gone, deleting the new one would lose all
// settings, so exactly one file must stay, under a name other than the store's.
TEST(StoreFiles, WhereTheOldFileWentMeanwhileTheNewOneStaysUntilALaterFlush) {
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.file);
        const ScratchFolder folder;
        const auto store = kind.open(folder.uri(kind.file));
        fillStore(*store);
        {
            // The new file then holds the only copy, which must not go.
            const ImportHook move(kTestProgram, "MoveFileExW", removeAndFailToMove);
            EXPECT_THROW(
                {
                    store->setString("changed", "once");
                    store->flush();
                },
                CFileError);
        }
        const std::vector<std::string> left = listFolder(folder);
        ASSERT_EQ(left.size(), 1U);
        EXPECT_NE(left[0], kind.file);
        // Copied to the store's usual name so that a second store can open it and show that it is
        // complete, with the 100 values and the last change.
        folder.write(kind.file, folder.read(left[0]));
        const auto reread = kind.open(folder.uri(kind.file));
        expectFilled(*reread);
        EXPECT_EQ(reread->getString("changed", ""), "once");

        // The folder now holds the copy and the file left over. The first store writes again, and
        // only the file under the usual name may remain.
        store->setString("changed", "twice");
        store->flush();
        EXPECT_THAT(listFolder(folder), ElementsAre(kind.file));
        EXPECT_EQ(kind.open(folder.uri(kind.file))->getString("changed", ""), "twice");
    }
}

// A process that runs until the object ends it.
class RunningProcess {
public:
    // Starts the process suspended, so its first thread never runs: it cannot end by itself, and
    // its number stays taken until the destructor.
    RunningProcess() {
        // CreateProcessW may write into the command line, so it needs a buffer of its own and not
        // a literal.
        std::wstring command = L"cmd.exe";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                            &startup, &process_))
            throw std::runtime_error("no process");
    }
    // A copy would end the same process and close the same handles a second time.
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;
    ~RunningProcess() {
        // TerminateProcess only begins the end. The wait makes sure that the process has ended
        // when the destructor returns, which the test below relies on for its number.
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    DWORD id() const { return process_.dwProcessId; }

private:
    PROCESS_INFORMATION process_{};
};

// New files are named after the store's file, with ".~new-", the number of the writing process and
// a further number. A flush may delete such a file only if the whole name fits and that process
// has ended.
TEST(StoreFiles, AFlushRemovesTheNewFilesThatWritersWhichHaveEndedLeftBesideItsFileAndNothingElse) {
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.file);
        const FolderWithLinks folder;
        const auto store = kind.open(folder.uri(kind.file));
        store->setString("a", "old");
        store->flush();
        // Started before the process that is to end. Started later, it could be given the number
        // that had just become free.
        const RunningProcess running;
        // The temporary process is destroyed as soon as its number has been turned into text, so
        // "ended" names a process that no longer runs.
        const std::string ended = std::to_string(RunningProcess().id()), self = std::to_string(GetCurrentProcessId());
        const std::string file = kind.file;
        std::string upper = file;
        // File names on Windows ignore case, so a leftover in capitals belongs to the same file.
        // The cast is needed because toupper is undefined for negative char values.
        for (char& each : upper)
            each = static_cast<char>(std::toupper(static_cast<unsigned char>(each)));
        const std::vector<std::string> leftovers = {
            file + ".~new-" + ended + "-3",
            upper + ".~new-" + ended + "-5",
        };
        // Each name but the last misses one condition: the writer still runs, a number is absent,
        // malformed or too large for 32 bits, or the beginning or the tag differs. The last is
        // what the link below points to.
        const std::vector<std::string> others = {
            file + ".~new-" + std::to_string(running.id()) + "-3",
            // Another copy of the library in this process may be writing it.
            file + ".~new-" + self + "-4000000000",
            file + ".~new-" + ended,
            file + ".~new-" + ended + "-3x",
            file + ".~new-x-3",
            file + ".~new-" + ended + "-99999999999",
            file + ".~new--3",
            "other" + file + ".~new-" + ended + "-3",
            file + ".~old-" + ended + "-3",
            "target",
        };
        // Written after the first flush, so only the second one can have removed them.
        for (const std::string& name : leftovers)
            folder.write(name, "left");
        for (const std::string& name : others)
            folder.write(name, "other");
        // Neither a folder nor a link of such a name is a new file of the store's.
        const std::string folderName = file + ".~new-" + ended + "-6", linkName = file + ".~new-" + ended + "-7";
        std::filesystem::create_directory(folder.path(folderName));
        // The link points to an existing file. A removal that followed it would destroy "target",
        // which is checked at the end.
        runUnix(folder, "ln -s target '" + linkName + "'");

        store->setString("a", "new");
        store->flush();
        // The leftovers are missing from this list on purpose. It is sorted because listFolder
        // returns its names sorted.
        std::vector<std::string> expected = others;
        expected.insert(expected.end(), {file, folderName, linkName});
        std::ranges::sort(expected);
        EXPECT_EQ(listFolder(folder), expected);
        EXPECT_EQ(folder.read("target"), "other");
        EXPECT_EQ(kind.open(folder.uri(kind.file))->getString("a", ""), "new");
    }
}

// The store's file is real/F, which the store reaches through another name; a link lies inside the folder.
struct SecondName {
    // The letter F in the three texts below stands for the name of the store's file; named() puts
    // it in.
    const char* what;
    const char* name;
    const char* command;
    // What the Unix side must answer afterwards.
    const char* kept;
};

// The last column tells whether the second name is still what it was. For a link it prints the
// link's target; for a hard link it prints the count of names, 2, which a rename over one of them
// would bring down to 1.
const SecondName kSecondNames[] = {
    {"a link into another folder", "F", "ln -s real/F F", "[ -L F ] && readlink F"},
    {"a link beside its file", "real/link F", "ln -s F 'real/link F'",
     "[ -L 'real/link F' ] && readlink 'real/link F'"},
    {"a second name of the file", "F", "ln real/F F", "[ ! -L F ] && stat -c %h F"},
};

// Replaces F by the file's name in a row.
std::string named(std::string_view text, const char* file) {
    // With settings.json, "real/link F" becomes "real/link settings.json". Every capital F is
    // replaced, so the texts in the table cannot use that letter for anything else.
    std::string result;
    for (const char each : text)
        result += each == 'F' ? std::string(file) : std::string(1, each);
    return result;
}

// Moving a new file over a link would replace the link, and over a hard link would part the two
// names. The store must therefore write into the existing file.
TEST(StoreFiles, AFileThatARenameWouldCutOffIsWrittenInPlaceAndHoldsTheNewSettingsUnderEveryName) {
    for (const StoreKind& kind : kStoreKinds) {
        for (const SecondName& second : kSecondNames) {
            SCOPED_TRACE(std::string(kind.file) + ", " + second.what);
            const FolderWithLinks folder;
            const std::string real = "real/" + std::string(kind.file), name = named(second.name, kind.file);
            std::filesystem::create_directory(folder.path("real"));
            // Filled under the real name before the second name exists, so the link is made to a
            // complete file.
            fillStore(*kind.open(folder.uri(real)));
            runUnix(folder, named(second.command, kind.file));
            // Asked before the flush and again after it; the two answers must agree.
            const std::string kept = runUnix(folder, named(second.kept, kind.file));

            const auto store = kind.open(folder.uri(name));
            expectFilled(*store);
            store->setString("a", "new");
            store->flush();
            EXPECT_EQ(runUnix(folder, named(second.kept, kind.file)), kept);
            // A store that had written a separate file would show the old value under one of the
            // names.
            for (const std::string& each : {real, name}) {
                const auto reread = kind.open(folder.uri(each));
                expectFilled(*reread);
                EXPECT_EQ(reread->getString("a", ""), "new") << each;
            }
            // No new file is left beside either name.
            if (name.starts_with("real/")) {
                EXPECT_THAT(listFolder(folder), ElementsAre("real"));
                // substr(5) cuts off "real/". The link comes first in the sorted list, as "link
                // settings.json" is less than "settings.json".
                EXPECT_THAT(listFolder(folder, "real"), ElementsAre(name.substr(5), kind.file));
            } else {
                EXPECT_THAT(listFolder(folder), ElementsAre("real", kind.file));
                EXPECT_THAT(listFolder(folder, "real"), ElementsAre(kind.file));
            }
        }
    }
}

TEST(StoreFiles, AFileDoesNotTakeThePlaceOfAFolder) {
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.file);
        const ScratchFolder folder;
        // Opened while the name is still free; the folder takes it afterwards, so it is the
        // writing that meets the folder and not the opening.
        const auto misplaced = kind.open(folder.uri(kind.file));
        std::filesystem::create_directory(folder.path(kind.file));
        EXPECT_THROW(
            {
                misplaced->setString("a", "b");
                misplaced->flush();
            },
            CFileAccessDeniedError);
        EXPECT_TRUE(std::filesystem::is_directory(folder.path(kind.file)));
        EXPECT_THAT(listFolder(folder), ElementsAre(kind.file));
    }
}

// That of the first new file, which is to take the place of the file that the test made.
std::optional<FILETIME> creationTimeGiven;

BOOL WINAPI recordCreationTime(HANDLE file, const FILETIME* created, const FILETIME* accessed,
                               const FILETIME* written) {
    // A null pointer means that the caller leaves the creation time alone. Only the first time is
    // kept, because a second write would copy from a file that the store itself had made.
    if (created && !creationTimeGiven)
        creationTimeGiven = *created;
    // Looked up in kernel32 by name: a direct call would go through the import that the hook has
    // replaced and come back here.
    static const auto original = reinterpret_cast<decltype(&SetFileTime)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetFileTime")));
    return original(file, created, accessed, written);
}

// Asks for the attributes only, which needs no right to read the content. The result stays zero if
// the file cannot be opened.
FILETIME creationTimeOf(const std::wstring& path) {
    FILETIME created{};
    const HANDLE file =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    GetFileTime(file, &created, nullptr, nullptr);
    CloseHandle(file);
    return created;
}

TEST(StoreFiles, TheFileKeepsItsAttributesAndItsCreationTime) {
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.file);
        const ScratchFolder folder;
        const auto store = kind.open(folder.uri(kind.file));
        store->setString("a", "old");
        store->flush();
        const std::wstring path = folder.path(kind.file).native();
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
        // 2001-01-01, where the file system keeps it; Wine's does not, but says what it keeps instead.
        const FILETIME past{0x2E0B4000, 0x01C07385};
        const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        SetFileTime(file, &past, nullptr, nullptr);
        CloseHandle(file);
        // Read back instead of taken from "past", as the file system may have kept another time.
        // This is what the store can see and must hand on.
        const FILETIME created = creationTimeOf(path);

        // The hook records only into an empty value, so the time from the previous store kind has
        // to go first.
        creationTimeGiven.reset();
        {
            const ImportHook hook(kTestProgram, "SetFileTime", recordCreationTime);
            store->setString("a", "new");
            store->flush();
        }
        // Only the hidden bit is compared; the system may set others, such as the archive bit.
        EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
        ASSERT_TRUE(creationTimeGiven) << "the new file was given no creation time";
        EXPECT_EQ(CompareFileTime(&*creationTimeGiven, &created), 0);
        // Where the file system did keep the old date, the finished file itself can be checked
        // too, not just the call that set it.
        if (CompareFileTime(&created, &past) == 0) {
            const FILETIME now = creationTimeOf(path);
            EXPECT_EQ(CompareFileTime(&now, &past), 0);
        }
        EXPECT_EQ(kind.open(folder.uri(kind.file))->getString("a", ""), "new");
    }
}

} // namespace
} // namespace tavo
