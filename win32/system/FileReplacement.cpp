#include "data/stream/FileReplacement.h"

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "core/error/IStringLocalizer.h"
#include "core/text/Placeholders.h"
#include "core/thread/KernelHandle.h"
#include "data/uri/URIErrors.h"
#include "win32/system/CDiskIOStream.h"
#include "win32/system/DiskItem.h"
#include "win32/system/ItemGate.h"
#include "win32/system/PathRules.h"

namespace tavo {
namespace {

using win32::KernelHandle;

// Of the names that a new file tries; each but the first is taken already, by a process that was cut off.
constexpr int kMaxNewNames = 100;

// A plain file is one that a rename replaces whole: no folder, link, device, read-only file or file of several names.
enum class Kind { kMissing, kPlain, kOther };

struct Target {
    Kind kind;
    // Those that the new file takes over.
    DWORD attributes = 0;
};

constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

Target examine(const std::wstring& path) {
    // The item itself: a link must not answer for what it leads to, which under Wine its handle is.
    std::optional<win32::DiskItem> item;
    try {
        item = win32::DiskItem::open(path);
    } catch (const CError&) {
        return {Kind::kOther};
    }
    if (!item)
        return {Kind::kMissing};
    const BY_HANDLE_FILE_INFORMATION& information = item->information();
    constexpr DWORD kNotPlain =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE;
    if (item->kind() != win32::ItemKind::kFile || (information.dwFileAttributes & kNotPlain) ||
        information.nNumberOfLinks > 1)
        return {Kind::kOther};
    return {Kind::kPlain, information.dwFileAttributes & kKeptAttributes};
}

// What a stream opened on the URI would throw.
[[noreturn]] void raiseFor(DWORD code, const IURI* uri) {
    if (code == ERROR_ACCESS_DENIED)
        throw CFileAccessDeniedError(uri);
    win32::raiseWin32Error(code, nullString, uri);
}

// The new file, which goes again unless it has taken the old one's place.
class CNewFile {
public:
    CNewFile(const std::wstring& path, const IURI* uri) {
        static std::atomic<unsigned> counter = 0;
        const std::wstring stem = path + L".~new-" + std::to_wstring(GetCurrentProcessId()) + L'-';
        for (int tries = 0; tries < kMaxNewNames; ++tries) {
            path_ = stem + std::to_wstring(++counter);
            handle_.reset(
                CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (handle_)
                return;
            if (const DWORD code = GetLastError(); code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)
                raiseFor(code, uri);
        }
        raiseFor(ERROR_FILE_EXISTS, uri);
    }
    CNewFile(const CNewFile&) = delete;
    CNewFile& operator=(const CNewFile&) = delete;
    ~CNewFile() {
        handle_.reset();
        if (!kept_)
            DeleteFileW(path_.c_str());
    }

    const std::wstring& path() const { return path_; }
    HANDLE handle() const { return handle_.get(); }
    // Once the bytes are on the disk.
    void close() { handle_.reset(); }
    void keep() { kept_ = true; }

private:
    std::wstring path_;
    KernelHandle handle_;
    bool kept_ = false;
};

void writeAndFlush(const CNewFile& file, std::string_view bytes, const IURI* uri) {
    win32::writeAll(std::as_bytes(std::span(bytes)), [&](std::span<const std::byte> rest) {
        DWORD written = 0;
        if (!WriteFile(file.handle(), rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr))
            raiseFor(GetLastError(), uri);
        return written;
    });
    if (!FlushFileBuffers(file.handle()))
        raiseFor(GetLastError(), uri);
}

} // namespace

bool replaceFileContent(const IURI* uri, std::string_view bytes) {
    if (!uri || !win32::isDiskURI(uri))
        return false;
    const std::optional<std::wstring> itemPath = win32::getItemPath(uri);
    if (!itemPath || win32::endsWithSeparator(*itemPath))
        return false;
    const std::wstring path = win32::withLongPrefix(*itemPath);
    const Target target = examine(path);
    if (target.kind == Kind::kOther)
        return false;

    CNewFile file(path, uri);
    writeAndFlush(file, bytes, uri);
    file.close();
    // Windows' replacement keeps them too, but not every system's; a file that cannot take them is no reason to keep
    // the old text.
    if (target.attributes)
        SetFileAttributesW(file.path().c_str(), target.attributes);
    if (target.kind == Kind::kPlain) {
        if (ReplaceFileW(path.c_str(), file.path().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                         nullptr)) {
            file.keep();
            return true;
        }
        // The old file is whole while it is there. Without it, Windows has taken it away and left the new one under
        // its own name (ERROR_UNABLE_TO_MOVE_REPLACEMENT), or somebody else removed it meanwhile: the move below
        // puts the new one in its place.
        if (const DWORD code = GetLastError(); win32::isItemAtPath(path))
            raiseFor(code, uri);
    }
    if (!MoveFileExW(file.path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        if (target.kind == Kind::kPlain && !win32::isItemAtPath(path)) {
            // The new file holds the only copy that is left.
            file.keep();
            throw CFileError(
                fillPlaceholders(localize("tavo.FileReplacement.Stranded",
                                          "The old file %URI% is gone, and its new content is in '%NEW%'."),
                                 {{L"%NEW%", String::fromWide(file.path())}}),
                uri);
        }
        raiseFor(code, uri);
    }
    file.keep();
    return true;
}

} // namespace tavo
