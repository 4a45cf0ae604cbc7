#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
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

namespace tavo {
namespace {

using testing::ElementsAre;

// What the hooks below saw at the moment that the new file was to take the old one's place.
struct Moment {
    std::string replaced;
    std::string replacement;
};
Moment moment;

BOOL WINAPI failToFlush(HANDLE) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
}

std::string readPath(const wchar_t* path) {
    std::string bytes(static_cast<size_t>(std::filesystem::file_size(path)), '\0');
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD done = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    return bytes;
}

// A process cut off here leaves what the hook sees on the disk.
BOOL WINAPI cutOffBeforeReplacing(const wchar_t* replaced, const wchar_t* replacement, const wchar_t*, DWORD, void*,
                                  void*) {
    moment = {readPath(replaced), readPath(replacement)};
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
}

// What Windows does when it cannot rename the new file after it has removed the old one.
BOOL WINAPI removeAndFailToReplace(const wchar_t* replaced, const wchar_t*, const wchar_t*, DWORD, void*, void*) {
    DeleteFileW(replaced);
    SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    return FALSE;
}

BOOL WINAPI failToMove(const wchar_t*, const wchar_t*, DWORD) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

struct Fault {
    const char* what;
    std::function<std::shared_ptr<void>()> arm;
};

const Fault kFaults[] = {
    {"the disk is full", [] { return std::make_shared<DiskFault>(DiskFault::kWriting, 0, kTestProgram); }},
    {"the disk fills after 8,192 bytes",
     [] { return std::make_shared<DiskFault>(DiskFault::kWriting, 8192, kTestProgram); }},
    {"the data does not reach the disk",
     [] { return std::make_shared<ImportHook>(kTestProgram, "FlushFileBuffers", failToFlush); }},
    {"the process is cut off before the replacement",
     [] { return std::make_shared<ImportHook>(kTestProgram, "ReplaceFileW", cutOffBeforeReplacing); }},
};

TEST(StoreFiles, AWriteThatFailsOnTheWayLeavesTheOldFileWholeAndNoOtherFile) {
    for (const StoreKind& kind : kStoreKinds) {
        for (const Fault& fault : kFaults) {
            SCOPED_TRACE(std::string(kind.file) + ", " + fault.what);
            const ScratchFolder folder;
            const auto store = kind.open(folder.uri(kind.file));
            fillStore(*store);
            const std::string old = folder.read(kind.file);
            ASSERT_GT(old.size(), 8192U);
            moment = {};
            {
                const auto armed = fault.arm();
                EXPECT_THROW(
                    {
                        store->setString("changed", "new");
                        store->flush();
                    },
                    CError);
            }
            if (!moment.replaced.empty()) {
                EXPECT_TRUE(moment.replaced == old) << "the file has changed before its replacement";
                EXPECT_TRUE(moment.replacement.find("changed") != std::string::npos) << "the new file is not whole";
            }
            EXPECT_THAT(listFolder(folder), ElementsAre(kind.file));
            EXPECT_EQ(folder.read(kind.file).size(), old.size());
            EXPECT_TRUE(folder.read(kind.file) == old) << "the file has changed";
            expectFileFilled(kind, folder.uri(kind.file), "changed");

            store->flush();
            EXPECT_THAT(listFolder(folder), ElementsAre(kind.file));
            EXPECT_EQ(kind.open(folder.uri(kind.file))->getString("changed", ""), "new");
        }
    }
}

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

TEST(StoreFiles, WhereWindowsTookTheOldFileAwayTheNewOneTakesItsPlaceOrStays) {
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.file);
        const ScratchFolder folder;
        const auto store = kind.open(folder.uri(kind.file));
        fillStore(*store);
        {
            const ImportHook replace(kTestProgram, "ReplaceFileW", removeAndFailToReplace);
            store->setString("changed", "once");
            store->flush();
            EXPECT_THAT(listFolder(folder), ElementsAre(kind.file));
            EXPECT_EQ(kind.open(folder.uri(kind.file))->getString("changed", ""), "once");

            // The new file then holds the only copy, which must not go.
            const ImportHook move(kTestProgram, "MoveFileExW", failToMove);
            EXPECT_THROW(
                {
                    store->setString("changed", "twice");
                    store->flush();
                },
                CFileError);
        }
        const std::vector<std::string> left = listFolder(folder);
        ASSERT_EQ(left.size(), 1U);
        EXPECT_NE(left[0], kind.file);
        folder.write(kind.file, folder.read(left[0]));
        const auto reread = kind.open(folder.uri(kind.file));
        expectFilled(*reread);
        EXPECT_EQ(reread->getString("changed", ""), "twice");
    }
}

TEST(StoreFiles, AFileThatARenameWouldCutOffIsWrittenInPlace) {
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.file);
        const ScratchFolder folder;
        const auto store = kind.open(folder.uri(kind.file));
        store->setString("a", "old");
        store->flush();
        const std::wstring other = folder.path("other name").native();
        ASSERT_TRUE(CreateHardLinkW(other.c_str(), folder.path(kind.file).c_str(), nullptr));
        store->setString("a", "new");
        store->flush();
        EXPECT_EQ(folder.read("other name"), folder.read(kind.file));
        EXPECT_EQ(kind.open(folder.uri(kind.file))->getString("a", ""), "new");
        EXPECT_THAT(listFolder(folder), ElementsAre("other name", kind.file));

        // Nor does a file take the place of a folder.
        const ScratchFolder another;
        const auto misplaced = kind.open(another.uri(kind.file));
        std::filesystem::create_directory(another.path(kind.file));
        EXPECT_THROW(
            {
                misplaced->setString("a", "b");
                misplaced->flush();
            },
            CFileAccessDeniedError);
        EXPECT_TRUE(std::filesystem::is_directory(another.path(kind.file)));
        EXPECT_THAT(listFolder(another), ElementsAre(kind.file));
    }
}

TEST(StoreFiles, TheFileKeepsItsAttributes) {
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.file);
        const ScratchFolder folder;
        const auto store = kind.open(folder.uri(kind.file));
        store->setString("a", "old");
        store->flush();
        const std::wstring path = folder.path(kind.file).native();
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
        store->setString("a", "new");
        store->flush();
        EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
        EXPECT_EQ(kind.open(folder.uri(kind.file))->getString("a", ""), "new");
    }
}

} // namespace
} // namespace tavo
