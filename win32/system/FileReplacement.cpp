#include "data/stream/FileReplacement.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/error/IStringLocalizer.h"
#include "core/text/Placeholders.h"
#include "core/thread/KernelHandle.h"
#include "data/uri/URIErrors.h"
#include "win32/system/CDiskIOStream.h"
#include "win32/system/DiskItem.h"
#include "win32/system/FindHandle.h"
#include "win32/system/ItemGate.h"
#include "win32/system/PathRules.h"

namespace tavo {
namespace {

using win32::equalIgnoringCase;
using win32::KernelHandle;

// Of the names that a new file tries; each but the first is taken already, by a process that was cut off.
constexpr int kMaxNewNames = 100;
// A new file is named NAME.~new-PROCESS-COUNTER, beside the file NAME.
constexpr std::wstring_view kNewInfix = L".~new-";

// A plain file is one that a rename replaces whole: no folder, link, device, read-only file or file of several names.
enum class Kind { kMissing, kPlain, kOther };

struct Target {
    Kind kind;
    // Those that the new file takes over.
    DWORD attributes = 0;
    FILETIME created{};
};

constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The fully qualified path of a file that the URI names on the disk.
std::optional<std::wstring> diskPathOf(const IURI* uri) {
    if (!uri || !win32::isDiskURI(uri))
        return std::nullopt;
    const std::optional<std::wstring> itemPath = win32::getItemPath(uri);
    if (!itemPath || win32::endsWithSeparator(*itemPath))
        return std::nullopt;
    return win32::withLongPrefix(*itemPath);
}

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
    return {Kind::kPlain, information.dwFileAttributes & kKeptAttributes, information.ftCreationTime};
}

// What a stream opened on the URI would throw.
[[noreturn]] void raiseFor(DWORD code, const IURI* uri) {
    if (code == ERROR_ACCESS_DENIED)
        throw CFileAccessDeniedError(uri);
    win32::raiseWin32Error(code, nullString, uri);
}

// The new files that this copy of the library left behind and writes no more: one that holds the only copy of a
// file's content, or one that Windows would not delete. Only these of this process's new files may a clean-up take:
// another copy of the library in the process (a host and a plug-in link one each) writes under the same process id.
class LeftNewFiles {
public:
    void add(const std::wstring& path) {
        const std::lock_guard lock(mutex_);
        paths_.push_back(path);
    }
    bool contains(std::wstring_view path) {
        const std::lock_guard lock(mutex_);
        return std::ranges::any_of(paths_, [&](const std::wstring& each) { return equalIgnoringCase(each, path); });
    }
    void remove(std::wstring_view path) {
        const std::lock_guard lock(mutex_);
        std::erase_if(paths_, [&](const std::wstring& each) { return equalIgnoringCase(each, path); });
    }

private:
    std::mutex mutex_;
    std::vector<std::wstring> paths_;
};

LeftNewFiles& leftNewFiles() {
    static LeftNewFiles files;
    return files;
}

// The new file, which goes again unless it has taken the old one's place.
class CNewFile {
public:
    CNewFile(const std::wstring& path, const IURI* uri) {
        static std::atomic<unsigned> counter = 0;
        const std::wstring stem = path + std::wstring(kNewInfix) + std::to_wstring(GetCurrentProcessId()) + L'-';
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
        if (!kept_ && !DeleteFileW(path_.c_str()))
            leftNewFiles().add(path_);
    }

    const std::wstring& path() const { return path_; }
    HANDLE handle() const { return handle_.get(); }
    // Once the bytes are on the disk.
    void close() { handle_.reset(); }
    // Once it has taken the old one's place.
    void keep() { kept_ = true; }
    // Where it holds the only copy of the content that is left.
    void strand() {
        kept_ = true;
        leftNewFiles().add(path_);
    }

private:
    std::wstring path_;
    KernelHandle handle_;
    bool kept_ = false;
};

void writeAndFlush(HANDLE file, std::string_view bytes, const IURI* uri) {
    win32::writeAll(std::as_bytes(std::span(bytes)), [&](std::span<const std::byte> rest) {
        DWORD written = 0;
        if (!WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr))
            raiseFor(GetLastError(), uri);
        return written;
    });
    if (!FlushFileBuffers(file))
        raiseFor(GetLastError(), uri);
}

// The whole of an open file, from its start.
std::string readAll(HANDLE file, const IURI* uri) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        raiseFor(GetLastError(), uri);
    if (size.QuadPart > INT_MAX)
        raiseFor(ERROR_FILE_TOO_LARGE, uri);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr))
            raiseFor(GetLastError(), uri);
        if (read == 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

// Makes the bytes the whole content of an open file, in place.
void rewrite(HANDLE file, std::string_view bytes, const IURI* uri) {
    if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN))
        raiseFor(GetLastError(), uri);
    win32::writeAll(std::as_bytes(std::span(bytes)), [&](std::span<const std::byte> rest) {
        DWORD written = 0;
        if (!WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr))
            raiseFor(GetLastError(), uri);
        return written;
    });
    if (!SetEndOfFile(file) || !FlushFileBuffers(file))
        raiseFor(GetLastError(), uri);
}

bool startsWithIgnoringCase(std::wstring_view text, std::wstring_view start) {
    return text.size() >= start.size() && equalIgnoringCase(text.substr(0, start.size()), start);
}

// Digits only, of a number that a DWORD holds.
std::optional<DWORD> numberOf(std::wstring_view digits) {
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    uint64_t number = 0;
    for (const wchar_t digit : digits) {
        if (digit < L'0' || digit > L'9')
            return std::nullopt;
        number = number * 10 + static_cast<unsigned>(digit - L'0');
    }
    if (number > MAXDWORD)
        return std::nullopt;
    return static_cast<DWORD>(number);
}

// The process whose new file for the file `name` the folder's entry is; none for any other entry.
std::optional<DWORD> writerOfNewFile(std::wstring_view entry, std::wstring_view name) {
    if (!startsWithIgnoringCase(entry, name) || !startsWithIgnoringCase(entry.substr(name.size()), kNewInfix))
        return std::nullopt;
    const std::wstring_view numbers = entry.substr(name.size() + kNewInfix.size());
    const size_t dash = numbers.find(L'-');
    if (dash == numbers.npos)
        return std::nullopt;
    const std::optional<DWORD> process = numberOf(numbers.substr(0, dash));
    if (!process || !numberOf(numbers.substr(dash + 1)))
        return std::nullopt;
    return process;
}

// A process that Windows cannot tell of counts as running.
bool hasEnded(DWORD process) {
    const KernelHandle handle(OpenProcess(SYNCHRONIZE, FALSE, process));
    if (!handle)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    return WaitForSingleObject(handle.get(), 0) == WAIT_OBJECT_0;
}

// Removes the new files that writers of the file at `path` left beside it when they were cut off: those of processes
// that have ended, and those that this copy of the library left. Nothing that fails here fails the write: the next
// one tries again.
void removeLeftovers(const std::wstring& path) {
    const size_t separator = path.find_last_of(win32::kSeparators);
    const std::wstring folder = path.substr(0, separator + 1), name = path.substr(separator + 1);
    WIN32_FIND_DATAW found;
    const win32::FindHandle search(FindFirstFileW((path + std::wstring(kNewInfix) + L'*').c_str(), &found));
    if (!search)
        return;
    const DWORD self = GetCurrentProcessId();
    do {
        const std::optional<DWORD> writer = writerOfNewFile(found.cFileName, name);
        if (!writer || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const std::wstring leftover = folder + found.cFileName;
        if (*writer == self ? !leftNewFiles().contains(leftover) : !hasEnded(*writer))
            continue;
        try {
            // Through its own handle: under Wine a link of that name would lead DeleteFileW to what it leads to.
            std::optional<win32::DiskItem> item = win32::DiskItem::open(leftover);
            if (item && item->kind() == win32::ItemKind::kFile)
                item->remove();
            leftNewFiles().remove(leftover);
        } catch (const CError&) {
        }
    } while (FindNextFileW(search.get(), &found));
}

// Fails as a disk without room for the bytes fails, before the file at `path` is touched. A folder that refuses a new
// file proves nothing, and leaves the file to be written without the proof.
void proveRoomBeside(const std::wstring& path, std::string_view bytes, const IURI* uri) {
    std::optional<CNewFile> beside;
    try {
        beside.emplace(path, uri);
    } catch (const CFileAccessDeniedError&) {
        return;
    }
    writeAndFlush(beside->handle(), bytes, uri);
}

} // namespace

bool replaceFileContent(const IURI* uri, std::string_view bytes) {
    const std::optional<std::wstring> path = diskPathOf(uri);
    if (!path)
        return false;
    const Target target = examine(*path);
    if (target.kind == Kind::kOther)
        return false;

    CNewFile file(*path, uri);
    writeAndFlush(file.handle(), bytes, uri);
    // A file that cannot take them is no reason to keep the old text.
    if (target.kind == Kind::kPlain)
        SetFileTime(file.handle(), &target.created, nullptr, nullptr);
    file.close();
    if (target.attributes)
        SetFileAttributesW(file.path().c_str(), target.attributes);
    // One rename, which happens or does not: a process cut off at any moment leaves the old file or the new one.
    if (!MoveFileExW(file.path().c_str(), path->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        if (target.kind == Kind::kPlain && !win32::isItemAtPath(*path)) {
            // Somebody else removed the old file meanwhile, and the new one holds the only copy that is left.
            file.strand();
            throw CFileError(
                fillPlaceholders(localize("tavo.FileReplacement.Stranded",
                                          "The old file %URI% is gone, and its new content is in '%NEW%'."),
                                 {{L"%NEW%", String::fromWide(file.path())}}),
                uri);
        }
        raiseFor(code, uri);
    }
    file.keep();
    removeLeftovers(*path);
    return true;
}

bool rewriteFileInPlace(const IURI* uri, std::string_view bytes) {
    const std::optional<std::wstring> path = diskPathOf(uri);
    if (!path)
        return false;
    // Through a link, to the file that it leads to.
    const KernelHandle file(CreateFileW(path->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        if (const DWORD code = GetLastError(); !win32::isMissingItemError(code))
            raiseFor(code, uri);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;

    const std::string old = readAll(file.get(), uri);
    proveRoomBeside(*path, bytes, uri);
    try {
        rewrite(file.get(), bytes, uri);
    } catch (const CError&) {
        // It held the old text, so it has room for it again. Should that fail too, the error that counts is the first.
        try {
            rewrite(file.get(), old, uri);
        } catch (const CError&) {
        }
        throw;
    }
    removeLeftovers(*path);
    return true;
}

} // namespace tavo
