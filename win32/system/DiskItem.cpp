#include "win32/system/DiskItem.h"

#include <winternl.h>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/error/Win32Error.h"
#include "core/text/Placeholders.h"
#include "data/filesystem/ItemGate.h"
#include "win32/system/ExportedFunction.h"
#include "win32/system/FindHandle.h"
#include "win32/system/PathRules.h"
#include "win32/system/UnixSide.h"

namespace tavo::win32 {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Enough to read and change the attributes, list a folder and delete; not to read or write a file's bytes.
constexpr ACCESS_MASK kItemAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
constexpr ACCESS_MASK kFolderAccess = kItemAccess | FILE_LIST_DIRECTORY;
// The item itself, a folder too, never what a link leads to.
constexpr ULONG kOpenOptions = FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT;
constexpr size_t kListingBytes = 64 * 1024;

// Looked up: Windows before Vista has no final paths and no listing by handle, and one without NT has no ntdll.
struct Functions {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    decltype(&NtOpenFile) openFile = ntdll ? findFunction<decltype(&NtOpenFile)>(ntdll, "NtOpenFile") : nullptr;
    decltype(&NtSetInformationFile) setInformation =
        ntdll ? findFunction<decltype(&NtSetInformationFile)>(ntdll, "NtSetInformationFile") : nullptr;
    decltype(&RtlNtStatusToDosError) toWin32Code =
        ntdll ? findFunction<decltype(&RtlNtStatusToDosError)>(ntdll, "RtlNtStatusToDosError") : nullptr;
    decltype(&GetFinalPathNameByHandleW) finalPath =
        findFunction<decltype(&GetFinalPathNameByHandleW)>(kernel32, "GetFinalPathNameByHandleW");
    decltype(&GetFileInformationByHandleEx) informationEx =
        findFunction<decltype(&GetFileInformationByHandleEx)>(kernel32, "GetFileInformationByHandleEx");

    bool byHandle() const { return openFile && setInformation && toWin32Code; }
};

const Functions& functions() {
    static const Functions loaded;
    return loaded;
}

bool isNameSurrogate(DWORD tag) {
    return tag == 0 || IsReparseTagNameSurrogate(tag);
}

// The normalised path with the drive's letter, or none where Windows tells none.
std::optional<std::wstring> finalPathOf(HANDLE handle) {
    const auto finalPath = functions().finalPath;
    if (!finalPath)
        return std::nullopt;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            finalPath(handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return std::nullopt;
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.assign(length, L'\0');
    }
}

std::wstring joined(std::wstring_view folder, std::wstring_view name) {
    return endsWithSeparator(folder) ? std::wstring(folder) + std::wstring(name)
                                     : std::wstring(folder) + L'\\' + std::wstring(name);
}

DWORD reparseTagOf(HANDLE handle, DWORD attributes) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !functions().informationEx ||
        !functions().informationEx(handle, FileAttributeTagInfo, &tag, sizeof(tag)))
        return 0;
    return tag.ReparseTag;
}

// Every failure here is one to delete or replace the item.
[[noreturn]] void throwFailed(const std::wstring& path, bool isFolder, DWORD code) {
    const String message = getSystemErrorText(code);
    const String item = String::fromWide(path);
    if (isFolder)
        throw CError(fillPlaceholders(
            localize("tavo.CFileSystem.DeleteFolderFailed", "Error deleting the folder '%FOLDER%' (%MSG%)."),
            {{L"%FOLDER%", item}, {L"%MSG%", message}}));
    throw CError(
        fillPlaceholders(localize("tavo.CFileSystem.DeleteFileFailed", "Error deleting the file '%FILE%' (%MSG%)."),
                         {{L"%FILE%", item}, {L"%MSG%", message}}));
}

} // namespace

uint64_t fileIndexOf(const BY_HANDLE_FILE_INFORMATION& information) {
    return uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
}

ItemKind classifyItem(DWORD attributes, DWORD reparseTag, bool isOwnName) {
    if (!isOwnName || ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && isNameSurrogate(reparseTag)))
        return ItemKind::kLink;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ItemKind::kFolder : ItemKind::kFile;
}

std::optional<DiskItem> DiskItem::open(std::wstring_view path) {
    const std::wstring item = withoutFinalSeparator(path);
    const size_t separator = item.find_last_of(kSeparators);
    if (isDriveRoot(item) || separator == item.npos || separator + 1 == item.size())
        return std::nullopt;

    // The entry as its folder lists it: its long name, which its final path shows.
    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW(withLongPrefix(item).c_str(), &found));
    if (!search) {
        if (const DWORD code = GetLastError(); !isMissingItemError(code) && code != ERROR_NO_MORE_FILES)
            throwFailed(item, false, code);
        return std::nullopt;
    }
    const DiskEntry entry{found.cFileName, found.dwFileAttributes,
                          (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? found.dwReserved0 : 0};

    // The folder above, as Windows reaches it: through a link too.
    DiskItem folder;
    folder.path_ = withFinalSeparator(item.substr(0, separator + 1));
    folder.handle_.reset(CreateFileW(withLongPrefix(folder.path_).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                     kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.handle_) {
        if (const DWORD code = GetLastError(); !isMissingItemError(code))
            throwFailed(folder.path_, true, code);
        return std::nullopt;
    }
    if (!GetFileInformationByHandle(folder.handle_.get(), &folder.information_))
        throwFailed(folder.path_, true, GetLastError());
    folder.kind_ = ItemKind::kFolder;
    std::optional<DiskItem> opened = folder.openEntry(entry);
    if (opened)
        opened->path_ = item.substr(0, separator + 1) + entry.name;
    return opened;
}

std::optional<DiskItem> DiskItem::openEntry(const DiskEntry& entry) const {
    const bool listedAsFolder = entry.attributes & FILE_ATTRIBUTE_DIRECTORY;
    DiskItem item;
    item.path_ = joined(path_, entry.name);
    item.name_ = entry.name;
    item.folderPath_ = path_;
    item.folderIndex_ = fileIndexOf(information_);

    const Functions& call = functions();
    if (call.byHandle()) {
        UNICODE_STRING name{static_cast<USHORT>(entry.name.size() * sizeof(wchar_t)),
                            static_cast<USHORT>(entry.name.size() * sizeof(wchar_t)),
                            const_cast<wchar_t*>(entry.name.c_str())};
        OBJECT_ATTRIBUTES attributes;
        InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, handle_.get(), nullptr);
        IO_STATUS_BLOCK status;
        HANDLE opened = nullptr;
        const NTSTATUS result = call.openFile(&opened, listedAsFolder ? kFolderAccess : kItemAccess, &attributes,
                                              &status, kShareAll, kOpenOptions);
        if (!NT_SUCCESS(result)) {
            if (const DWORD code = call.toWin32Code(result); !isMissingItemError(code))
                throwFailed(item.path_, listedAsFolder, code);
            return std::nullopt;
        }
        item.handle_.reset(opened);
    } else {
        item.handle_.reset(CreateFileW(item.path_.c_str(), listedAsFolder ? kFolderAccess : kItemAccess, kShareAll,
                                       nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!item.handle_) {
            if (const DWORD code = GetLastError(); !isMissingItemError(code))
                throwFailed(item.path_, listedAsFolder, code);
            return std::nullopt;
        }
    }
    if (!GetFileInformationByHandle(item.handle_.get(), &item.information_))
        throwFailed(item.path_, listedAsFolder, GetLastError());

    // Where Windows tells no final path, the attributes alone decide, as they always can on Windows. Under Wine the
    // final path is what a link leads to, which is not the name listed; a path that cannot be told there is no proof
    // that the item is its own. Wine names a folder after one of the drives that reach it, by what it knew of its
    // drives in the last second: the folder's path is asked again with the item's, and once more where they differ.
    bool isOwnName = false;
    for (int tries = 0; tries < 2 && !isOwnName; ++tries) {
        const std::optional<std::wstring> folderPath = finalPathOf(handle_.get());
        const std::optional<std::wstring> itemPath = finalPathOf(item.handle_.get());
        if (!folderPath || !itemPath) {
            isOwnName = !hasUnixSide();
            break;
        }
        isOwnName = equalIgnoringCase(*itemPath, joined(*folderPath, entry.name));
    }
    const DWORD attributes = item.information_.dwFileAttributes | (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    const DWORD tag = reparseTagOf(item.handle_.get(), item.information_.dwFileAttributes);
    item.kind_ = classifyItem(attributes, tag ? tag : entry.reparseTag, isOwnName);
    item.throughLink_ =
        item.kind_ == ItemKind::kLink && !(item.information_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    // An item that took the entry's place since the listing (a folder swapped for a file, or for a link that Wine
    // followed when it opened the entry and had left behind when it named what it opened) is not the entry listed.
    const bool otherItem = entry.fileId != 0 && entry.fileId != fileIndexOf(item.information_);
    if (item.kind_ != ItemKind::kLink && (otherItem || listedAsFolder != (item.kind_ == ItemKind::kFolder)))
        throwFailed(item.path_, listedAsFolder, ERROR_FILE_INVALID);
    return item;
}

std::vector<DiskEntry> DiskItem::list() const {
    std::vector<DiskEntry> entries;
    const auto keep = [&](std::wstring name, DWORD attributes, DWORD tag, uint64_t fileId) {
        if (name != L"." && name != L"..")
            entries.push_back(
                {std::move(name), attributes, (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? tag : 0, fileId});
    };
    if (const auto informationEx = functions().informationEx; informationEx && functions().byHandle()) {
        // EaSize holds the reparse tag of a reparse point.
        std::vector<LONGLONG> buffer(kListingBytes / sizeof(LONGLONG));
        for (auto kind = FileIdBothDirectoryRestartInfo;
             informationEx(handle_.get(), kind, buffer.data(), static_cast<DWORD>(buffer.size() * sizeof(LONGLONG)));
             kind = FileIdBothDirectoryInfo) {
            for (auto* at = reinterpret_cast<const unsigned char*>(buffer.data());;) {
                const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
                keep(std::wstring(entry.FileName, entry.FileNameLength / sizeof(wchar_t)), entry.FileAttributes,
                     entry.EaSize, static_cast<uint64_t>(entry.FileId.QuadPart));
                if (entry.NextEntryOffset == 0)
                    break;
                at += entry.NextEntryOffset;
            }
        }
        if (const DWORD code = GetLastError(); code != ERROR_NO_MORE_FILES)
            throwFailed(path_, true, code);
        return entries;
    }
    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW(withLongPrefix(withFinalSeparator(path_) + L'*').c_str(), &found));
    if (!search)
        throwFailed(path_, true, GetLastError());
    do
        keep(found.cFileName, found.dwFileAttributes, found.dwReserved0, 0);
    while (FindNextFileW(search.get(), &found));
    if (const DWORD code = GetLastError(); code != ERROR_NO_MORE_FILES)
        throwFailed(path_, true, code);
    return entries;
}

void DiskItem::remove() {
    if (!throughLink_) {
        removeByHandle(true);
        return;
    }
    // Wine holds what the link leads to: the handle must not delete it.
    handle_.reset();
    switch (removeUnixLink(folderPath_, folderIndex_, name_)) {
    case UnixLinkRemoval::kRemoved:
    case UnixLinkRemoval::kGone:
        return;
    case UnixLinkRemoval::kNotALink:
    case UnixLinkRemoval::kUnavailable:
        throwFailed(path_, leadsToFolder(), ERROR_NOT_A_REPARSE_POINT);
    }
}

void DiskItem::removeByHandle(bool mayClearDeadLinks) {
    const Functions& call = functions();
    const DWORD attributes = information_.dwFileAttributes;
    if (!call.byHandle()) {
        handle_.reset();
        const std::wstring path = withLongPrefix(path_);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if (kind_ == ItemKind::kFolder ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str()))
            return;
        const DWORD code = GetLastError();
        if (attributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(path.c_str(), attributes);
        throwFailed(path_, kind_ == ItemKind::kFolder, code);
    }
    IO_STATUS_BLOCK status;
    // Windows refuses to delete a read-only item; only the attribute of the item itself changes.
    FILE_BASIC_INFORMATION basic{};
    const bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    if (readOnly) {
        basic.FileAttributes = (attributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL;
        call.setInformation(handle_.get(), &status, &basic, sizeof(basic), FileBasicInformation);
    }
    FILE_DISPOSITION_INFORMATION disposition{TRUE};
    const NTSTATUS result =
        call.setInformation(handle_.get(), &status, &disposition, sizeof(disposition), FileDispositionInformation);
    // Under Wine a folder that looks empty may hold Unix links that lead nowhere, which it does not list. Wine reads a
    // folder's handle only once to find it empty, so the folder is taken anew.
    if (kind_ == ItemKind::kFolder && mayClearDeadLinks && call.toWin32Code(result) == ERROR_DIR_NOT_EMPTY &&
        removeDeadUnixLinks(path_, fileIndexOf(information_))) {
        handle_.reset();
        std::optional<DiskItem> again = open(path_);
        if (again && again->kind_ == ItemKind::kFolder &&
            fileIndexOf(again->information_) == fileIndexOf(information_)) {
            again->removeByHandle(false);
            return;
        }
    }
    if (NT_SUCCESS(result)) {
        handle_.reset();
        return;
    }
    if (readOnly) {
        basic.FileAttributes = attributes;
        call.setInformation(handle_.get(), &status, &basic, sizeof(basic), FileBasicInformation);
    }
    handle_.reset();
    throwFailed(path_, kind_ == ItemKind::kFolder, call.toWin32Code(result));
}

DWORD DiskItem::renameTo(std::wstring_view path) {
    const Functions& call = functions();
    if (kind_ == ItemKind::kLink)
        return ERROR_NOT_SUPPORTED;
    if (!call.byHandle()) {
        handle_.reset();
        return MoveFileW(path_.c_str(), std::wstring(path).c_str()) ? 0 : GetLastError();
    }
    // The system's own form of the path: \??\C:\x, \??\UNC\server\share\x.
    const std::wstring full(path);
    std::wstring name;
    if (full.starts_with(kLongPrefix))
        name = LR"(\??\)" + full.substr(kLongPrefix.size());
    else if (full.size() > 2 && isSeparator(full[0]) && isSeparator(full[1]))
        name = LR"(\??\UNC\)" + full.substr(2);
    else
        name = LR"(\??\)" + full;
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFORMATION) + name.size() * sizeof(wchar_t));
    auto& rename = *reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    rename.ReplaceIfExists = FALSE;
    rename.RootDirectory = nullptr;
    rename.FileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), rename.FileName);
    IO_STATUS_BLOCK status;
    const NTSTATUS result =
        call.setInformation(handle_.get(), &status, &rename, static_cast<ULONG>(buffer.size()), FileRenameInformation);
    return NT_SUCCESS(result) ? 0 : call.toWin32Code(result);
}

namespace {

struct Level {
    DiskItem folder;
    std::vector<DiskEntry> entries;
    size_t next = 0;
};

} // namespace

void walkTree(DiskItem folder, const std::function<void(DiskItem& item, size_t depth)>& visit,
              const std::function<void(const DiskItem& folder, const DiskEntry& entry)>& oddName) {
    std::vector<Level> levels;
    std::vector<DiskEntry> first = folder.list();
    levels.push_back({std::move(folder), std::move(first)});
    // Without recursion: a tree may be as deep as a long path allows.
    while (!levels.empty()) {
        if (levels.back().next == levels.back().entries.size()) {
            DiskItem done = std::move(levels.back().folder);
            levels.pop_back();
            visit(done, levels.size());
            continue;
        }
        Level& level = levels.back();
        const DiskEntry& entry = level.entries[level.next++];
        if (!isOneSegment(entry.name)) {
            if (oddName)
                oddName(level.folder, entry);
            throwFailed(level.folder.path(), true, ERROR_INVALID_NAME);
        }
        std::optional<DiskItem> item = level.folder.openEntry(entry);
        if (!item)
            continue; // gone meanwhile
        if (item->kind() == ItemKind::kFolder) {
            std::vector<DiskEntry> entries = item->list();
            levels.push_back({std::move(*item), std::move(entries)});
        } else {
            visit(*item, levels.size());
        }
    }
}

UnixRemoval DiskItem::asUnixRemoval() const {
    const UnixRemoval::Kind kind = kind_ == ItemKind::kLink     ? UnixRemoval::kLink
                                   : kind_ == ItemKind::kFolder ? UnixRemoval::kFolder
                                                                : UnixRemoval::kFile;
    return {name_, kind, fileIndexOf(information_)};
}

void removeTree(DiskItem folder) {
    if (!hasUnixSide()) {
        walkTree(
            std::move(folder), [](DiskItem& each, size_t) { each.remove(); }, nullptr);
        return;
    }
    // Under Wine each folder's entries go together, relative to the folder, once the walk has left it: Wine's own
    // deletion by name could reach through a folder swapped for a link meanwhile. Each entry was checked through its
    // handle (its name, that it is no link, that it is what the listing showed), and is removed only while it is the
    // item that was checked.
    std::vector<std::vector<UnixRemoval>> removals;
    walkTree(
        std::move(folder),
        [&](DiskItem& item, size_t depth) {
            removals.resize(std::max(removals.size(), depth + 2));
            if (item.kind() == ItemKind::kFolder && !removals[depth + 1].empty()) {
                if (const DWORD code =
                        removeUnixEntries(item.path(), fileIndexOf(item.information()), removals[depth + 1]))
                    throwFailed(item.path(), true, code);
                removals[depth + 1].clear();
            }
            if (depth > 0) {
                removals[depth].push_back(item.asUnixRemoval());
                return;
            }
            // The tree's own folder, relative to the folder above it. Also one that looked empty to Windows.
            const UnixRemoval self[] = {item.asUnixRemoval()};
            if (const DWORD code = removeUnixEntries(item.folderPath_, item.folderIndex_, self))
                throwFailed(item.path(), true, code);
        },
        nullptr);
}

} // namespace tavo::win32
