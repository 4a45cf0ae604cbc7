#include "data/filesystem/StagedTarget.h"

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "core/error/Errors.h"
#include "data/filesystem/StreamCopy.h"
#include "win32/system/CDiskIOStream.h"
#include "win32/system/DiskItem.h"
#include "win32/system/DiskStreamViews.h"
#include "win32/system/ItemGate.h"
#include "win32/system/PathRules.h"

namespace tavo {
namespace {

using win32::KernelHandle;

// Of the names that a new file tries; each but the first is taken already, by a copy that was cut off.
constexpr int kMaxNames = 100;
// Windows refuses to empty such a file for a stream, and so for a copy that writes the target.
constexpr DWORD kRefusedByStreams = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

enum class Way {
    kRename,
    // A file of several names, which a rename would cut off from the others.
    kInPlace,
};

// How the new file takes the target's place, and what it keeps of the old one, as writing that in place would have.
struct Plan {
    Way way = Way::kRename;
    DWORD attributes = 0;
    std::optional<FILETIME> creation;
};

std::optional<std::wstring> withLongPrefix(std::wstring_view path) {
    try {
        return win32::withLongPrefix(path);
    } catch (const CError&) {
        return std::nullopt;
    }
}

// Opened as the copy's stream opens its target, but not emptied: what refuses the one refuses the other.
bool opensForWriting(const std::wstring& path) {
    return static_cast<bool>(KernelHandle(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

// How the new file is to take the target's place; none where the copy is to write the target as before.
std::optional<Plan> planFor(const std::wstring& path) {
    Plan plan;
    {
        // The item itself: under Wine a link answers for what it leads to, and must not be taken for it.
        std::optional<win32::DiskItem> item;
        try {
            item = win32::DiskItem::open(path);
        } catch (const CError&) {
            return std::nullopt;
        }
        if (!item)
            return plan;
        const BY_HANDLE_FILE_INFORMATION& information = item->information();
        if (item->leadsToFolder() || (information.dwFileAttributes & kRefusedByStreams))
            return std::nullopt;
        if (item->kind() == win32::ItemKind::kFile && information.nNumberOfLinks > 1) {
            plan.way = Way::kInPlace;
        } else if (item->kind() == win32::ItemKind::kFile) {
            plan.attributes = information.dwFileAttributes & FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
            plan.creation = information.ftCreationTime;
        }
    } // closed, for it shares no writing
    if (!opensForWriting(path))
        return std::nullopt;
    return plan;
}

// Made only where no other file is, so that no file of a user's can be taken for it.
KernelHandle createBeside(const std::wstring& itemPath, std::wstring& path) {
    static std::atomic<unsigned> counter = 0;
    const std::wstring stem = itemPath + L".~copy-" + std::to_wstring(GetCurrentProcessId()) + L'-';
    for (int tries = 0; tries < kMaxNames; ++tries) {
        const std::optional<std::wstring> name = withLongPrefix(stem + std::to_wstring(++counter));
        if (!name)
            return {};
        path = *name;
        KernelHandle file(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file)
            return file;
        if (const DWORD code = GetLastError(); code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

class CDiskStagedTarget final : public StagedTarget {
public:
    CDiskStagedTarget(const IURI* target, std::wstring targetPath, std::wstring path, Plan plan, KernelHandle file)
        : target_(target->clone()),
          targetPath_(std::move(targetPath)),
          path_(std::move(path)),
          plan_(plan),
          stream_(createObject<win32::CDiskIOStream>(target, std::move(file))) {}

    ~CDiskStagedTarget() override {
        try {
            stream_->close();
        } catch (const CError&) {
            // The new file goes anyway; nothing may leave a destructor.
        }
        if (!placed_)
            DeleteFileW(path_.c_str());
    }

    IOutStream* getStream() override { return stream_.get(); }

    void replaceTarget() override {
        if (plan_.way == Way::kRename) {
            // On the disk before it takes the old one's place, so that no moment leaves less than a whole file.
            stream_->flush();
            stream_->close();
            if (plan_.attributes)
                SetFileAttributesW(path_.c_str(), plan_.attributes | FILE_ATTRIBUTE_ARCHIVE);
            if (!MoveFileExW(path_.c_str(), targetPath_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                win32::raiseDiskError(GetLastError(), target_.get());
            placed_ = true;
            return;
        }
        writeInPlace();
    }

private:
    // As the copy's stream would have written the target, now that the bytes are whole beside it.
    void writeInPlace() {
        stream_->close();
        KernelHandle file(
            CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            win32::raiseDiskError(GetLastError(), target_.get());
        const P<win32::CDiskIOStream> in = createObject<win32::CDiskIOStream>(target_.get(), std::move(file));
        const P<win32::CDiskOutStream> out =
            createObject<win32::CDiskOutStream>(target_.get(), ShareMode::None, OpenMode::CreateAlways, false);
        copyStream(in.get(), out.get(), nullptr);
        out->close();
        in->close();
    }

    const P<IURI> target_;
    const std::wstring targetPath_;
    const std::wstring path_;
    const Plan plan_;
    const P<win32::CDiskIOStream> stream_;
    bool placed_ = false;
};

} // namespace

std::unique_ptr<StagedTarget> stageTarget(const IURI* target) {
    if (!target || !win32::isDiskURI(target))
        return nullptr;
    const std::optional<std::wstring> itemPath = win32::getItemPath(target);
    if (!itemPath || win32::endsWithSeparator(*itemPath))
        return nullptr;
    const std::optional<std::wstring> path = withLongPrefix(*itemPath);
    if (!path)
        return nullptr;
    const std::optional<Plan> plan = planFor(*path);
    if (!plan)
        return nullptr;
    std::wstring stagedPath;
    KernelHandle file = createBeside(*itemPath, stagedPath);
    if (!file)
        return nullptr;
    if (plan->creation)
        SetFileTime(file.get(), &*plan->creation, nullptr, nullptr);
    return std::make_unique<CDiskStagedTarget>(target, *path, std::move(stagedPath), *plan, std::move(file));
}

} // namespace tavo
