#include "win32/system/ItemGate.h"

#include <windows.h>

#include <cwctype>

#include "core/error/Errors.h"
#include "core/thread/KernelHandle.h"
#include "data/filesystem/ItemGate.h"
#include "data/uri/PercentEncoding.h"
#include "win32/system/CPathes.h"
#include "win32/system/PathRules.h"
#include "win32/system/ShellIDURI.h"

namespace tavo::win32 {
namespace {

// The length of the root of a fully qualified path (C:\, \\server\share, and their long forms), or none.
std::optional<size_t> rootLength(std::wstring_view path) {
    size_t start = 0;
    bool server = false;
    if (path.starts_with(kLongServerPrefix)) {
        start = kLongServerPrefix.size();
        server = true;
    } else if (path.starts_with(kLongPrefix)) {
        start = kLongPrefix.size();
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        start = 2;
        server = true;
    }
    const std::wstring_view rest = path.substr(start);
    if (!server) {
        if (rest.size() < 3 || !isDriveLetter(rest[0]) || rest[1] != L':' || !isSeparator(rest[2]))
            return std::nullopt;
        return start + 3;
    }
    // A server and a share, each a name: "\\.\" and "\\?\" are devices, not servers.
    const size_t serverEnd = rest.find_first_of(kSeparators);
    if (serverEnd == rest.npos || !isOneSegment(rest.substr(0, serverEnd)))
        return std::nullopt;
    const size_t shareEnd = std::min(rest.find_first_of(kSeparators, serverEnd + 1), rest.size());
    if (!isOneSegment(rest.substr(serverEnd + 1, shareEnd - serverEnd - 1)))
        return std::nullopt;
    return start + std::min(shareEnd + 1, rest.size());
}

// The URI's path as it is written, segment by segment and decoded: none holds a separator of its own, which Windows
// would read as one, and none is "." or "..", which the decoded path has lost (file:///C:/t/%2E%2E/x names something
// in t, but its path is C:\x).
bool hasOwnSegments(const IURI* uri) {
    const std::wstring raw = uri->getRawPath().toWide();
    for (size_t start = 0; start <= raw.size();) {
        const size_t end = std::min(raw.find(L'/', start), raw.size());
        const std::wstring segment = percentDecode(String::fromWide(raw.substr(start, end - start))).toWide();
        if (segment == L"." || segment == L".." ||
            segment.find_first_of(std::wstring_view(L"\\/\0", 3)) != segment.npos)
            return false;
        start = end + 1;
    }
    return true;
}

// One text for the forms with and without the long prefix, with one separator, whose case does not count.
std::wstring toComparable(std::wstring_view path) {
    std::wstring text = path.starts_with(kLongServerPrefix)
                            ? LR"(\\)" + std::wstring(path.substr(kLongServerPrefix.size()))
                            : std::wstring(withoutLongPrefix(path));
    for (wchar_t& character : text)
        character = isSeparator(character) ? L'\\' : static_cast<wchar_t>(std::towupper(character));
    while (text.ends_with(L'\\'))
        text.pop_back();
    return text;
}

struct Identity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
    bool operator==(const Identity&) const = default;
};

// What the path leads to: the item itself, or with `followLinks` what a link at its end leads to.
std::optional<Identity> identify(const std::wstring& path, bool followLinks) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const KernelHandle item(CreateFileW(withLongPrefix(path).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        flags, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!item || !GetFileInformationByHandle(item.get(), &information))
        return std::nullopt;
    return Identity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

// The folder above a full path, or none at its root.
std::optional<std::wstring> parentOf(const std::wstring& path) {
    const std::optional<size_t> root = rootLength(path);
    std::wstring parent = path;
    while (parent.size() > 1 && isSeparator(parent.back()))
        parent.pop_back();
    const size_t separator = parent.find_last_of(kSeparators);
    if (!root || separator == parent.npos || parent.size() <= *root)
        return std::nullopt;
    parent.resize(std::max(separator, *root - 1) + 1);
    return parent;
}

bool sharesIdentity(const std::wstring& first, const std::wstring& second) {
    for (const bool followFirst : {false, true}) {
        const std::optional<Identity> left = identify(first, followFirst);
        if (!left)
            continue;
        for (const bool followSecond : {false, true}) {
            if (const std::optional<Identity> right = identify(second, followSecond); right && *left == *right)
                return true;
        }
    }
    return false;
}

} // namespace

bool namesItemOfItsOwn(std::wstring_view path) {
    const std::optional<size_t> root = rootLength(path);
    if (!root || path.find(L'\0') != path.npos)
        return false;
    // A root holds items but is none: it cannot go, move or take another's place.
    if (path.find_first_not_of(kSeparators, *root) == path.npos)
        return false;
    // Segment by segment, where only the last may be empty (a folder named with its final separator).
    for (size_t start = *root; start < path.size();) {
        const size_t end = std::min(path.find_first_of(kSeparators, start), path.size());
        if (!isOneSegment(path.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::wstring> getItemPath(const IURI* uri) {
    if (!uri || uri->isEmpty())
        return std::nullopt;
    try {
        if (uri->isScheme("shellid")) {
            // The shell's own path first, whose dot segments the file URI loses: Wine lists Unix names such as "..\x".
            if (const P<CItemIDList> list = shellIDURIToItemIDList(uri);
                list->getFirstItem() && !namesItemOfItsOwn(itemIDListToPath(*list, uri->isDirectory()).toWide()))
                return std::nullopt;
            return getItemPath(shellIDURIToFileURI(uri).get());
        }
        if (uri->hasScheme() && !uri->isScheme("file"))
            return std::nullopt;
        // Windows would be given the path alone: file:///C:/t/?.txt is the folder C:\t.
        if (uri->hasQuery() || uri->hasFragment() || !hasOwnSegments(uri))
            return std::nullopt;
        std::wstring path = CPathes().uriToPath(uri, false).toWide();
        if (!namesItemOfItsOwn(path))
            return std::nullopt;
        return path;
    } catch (const CError&) {
        return std::nullopt; // a shell item without a path, a path that holds U+0000 or is too long for any prefix
    }
}

bool isSameItem(std::wstring_view first, std::wstring_view second) {
    const std::wstring left = getFullPath(first);
    const std::wstring right = getFullPath(second);
    return toComparable(left) == toComparable(right) || sharesIdentity(left, right);
}

bool isSameOrInsideItem(std::wstring_view item, std::wstring_view folder) {
    const std::wstring fullFolder = getFullPath(folder);
    const std::wstring comparableFolder = toComparable(fullFolder) + L'\\';
    for (std::optional<std::wstring> level = getFullPath(item); level; level = parentOf(*level)) {
        if ((toComparable(*level) + L'\\').starts_with(comparableFolder) || sharesIdentity(*level, fullFolder))
            return true;
    }
    return false;
}

bool overlapAsItems(std::wstring_view first, std::wstring_view second) {
    return isSameOrInsideItem(first, second) || isSameOrInsideItem(second, first);
}

} // namespace tavo::win32

namespace tavo {

bool namesNoDiskItem(const IURI* uri) {
    if (!uri)
        return false;
    if (uri->isScheme("shellid")) {
        // A virtual item, which has no path, is the shell's to judge.
        P<IURI> file;
        try {
            file = win32::shellIDURIToFileURI(uri);
        } catch (const CError&) {
            return false;
        }
        return !win32::getItemPath(file.get());
    }
    return (!uri->hasScheme() || uri->isScheme("file")) && !win32::getItemPath(uri);
}

bool isSameDiskItem(const IURI* first, const IURI* second) {
    const std::optional<std::wstring> left = win32::getItemPath(first);
    const std::optional<std::wstring> right = win32::getItemPath(second);
    return left && right && win32::isSameItem(*left, *right);
}

bool overlapOnDisk(const IURI* first, const IURI* second) {
    const std::optional<std::wstring> left = win32::getItemPath(first);
    const std::optional<std::wstring> right = win32::getItemPath(second);
    return left && right && win32::overlapAsItems(*left, *right);
}

} // namespace tavo
