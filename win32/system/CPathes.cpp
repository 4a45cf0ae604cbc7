#include "win32/system/CPathes.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>

#include "core/error/Errors.h"
#include "core/object/CGlobalObjFactory.h"
#include "core/thread/KernelHandle.h"
#include "data/uri/CURI.h"
#include "data/uri/PathSegments.h"
#include "win32/system/PathRules.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

constexpr const char* kFileScheme = "file";
constexpr std::wstring_view kServerPrefix = LR"(\\)";
constexpr std::wstring_view kInvalidInFileName = LR"("*/:<>?\|)";

// Below MAX_PATH, because Windows wants room for a file name inside a folder.
constexpr int kLongPathLength = 240;
constexpr DWORD kEnvironmentBufferSize = 32000;

bool isDriveAuthority(std::wstring_view authority) {
    return authority.size() == 2 && isDriveLetter(authority[0]) && authority[1] == L':';
}

bool hasDrive(std::wstring_view path) {
    return path.size() >= 2 && path[1] == L':';
}

void replacePrefix(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    if (text.starts_with(from))
        text.replace(0, from.size(), to);
}

// The decoded path without dot segments. That of a file is read as Windows will read it, where "\" separates too and
// a run of separators is one; else "/data/..%5Csecret" would seem to be inside "/data/".
String getComparablePath(const IURI* uri) {
    std::wstring path = uri->getPath().toWide();
    if (uri->isScheme(kFileScheme)) {
        std::ranges::replace(path, L'\\', L'/');
        const auto bothSeparate = [](wchar_t left, wchar_t right) { return left == L'/' && right == L'/'; };
        path.erase(std::unique(path.begin(), path.end(), bothSeparate), path.end());
    }
    return removeDotSegments(String::fromWide(path));
}

} // namespace

String prefixLongPath(const String& path, bool isNT) {
    const std::wstring text = path.toWide();
    // Windows counts a character above U+FFFF twice.
    if (path.getLength() < kLongPathLength && text.size() < MAX_PATH)
        return path;
    if (isNT && text.starts_with(kServerPrefix))
        return String::fromWide(std::wstring(kLongServerPrefix).append(text, kServerPrefix.size()));
    if (isNT && hasDrive(text))
        return String::fromWide(std::wstring(kLongPrefix).append(text));
    throw CError("Error: Windows path is longer than MAX_PATH and the limit cannot be circumvented (path='" + path +
                 "').");
}

String CPathes::uriToPath(const IURI* uri, bool keepNonFile) const {
    if (uri->isEmpty())
        return {};
    if (uri->hasScheme() && !uri->isScheme(kFileScheme))
        return keepNonFile ? uri->toString() : String();

    std::wstring path = uri->getPath().toWide();
    replacePrefix(path, L"/", L"");
    if (const String host = uri->getHost(); !host.isEmpty()) {
        path = std::wstring(kServerPrefix) + host.toWide() + L'\\' + path;
    } else if (const std::wstring authority = uri->getAuthority().toWide(); host.isNull() && !authority.empty()) {
        // An authority that gives no host, such as the drive of file://C:/x, is never dropped: the path would then
        // name something in the current folder. Windows reads a drive there as the drive.
        path = (isDriveAuthority(authority) ? authority : std::wstring(kServerPrefix) + authority) + L'\\' + path;
    }
    std::ranges::replace(path, L'/', L'\\');

    // Windows would stop reading there, and open another file than the one named.
    if (path.find(L'\0') != path.npos)
        throw CError("Error: Windows path contains a null character (uri='" + uri->toString() + "').");
    return prefixLongPath(String::fromWide(path), isWindowsNT());
}

P<IURI> CPathes::pathToURI(const String& path) const {
    std::wstring text = path.toWide();
    if (text.starts_with(kLongServerPrefix))
        replacePrefix(text, kLongServerPrefix, kServerPrefix);
    else
        replacePrefix(text, kLongPrefix, L"");
    std::ranges::replace(text, L'\\', L'/');

    if (text.starts_with(L"//")) {
        const std::wstring rest = text.substr(kServerPrefix.size());
        const size_t slash = rest.find(L'/');
        return makeURIFromComponents(kFileScheme, String::fromWide(rest.substr(0, slash)),
                                     slash == rest.npos ? nullString : String::fromWide(rest.substr(slash)));
    }
    if (hasDrive(text))
        return makeURIFromComponents(kFileScheme, String(), String::fromWide(L'/' + text));
    return makeURIFromPath(nullString, String::fromWide(text));
}

String CPathes::getPathSeparator() const {
    return "\\";
}

bool CPathes::fileExists(const IURI* uri) const {
    std::wstring path;
    try {
        path = uriToPath(uri, false).toWide();
    } catch (const CError&) {
        return false;
    }
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | (isWindowsNT() ? FILE_SHARE_DELETE : 0);
    const KernelHandle file(
        CreateFileW(path.c_str(), 0, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

bool CPathes::checkFileName(const String& name, String& invalid) const {
    bool valid = true;
    for (const wchar_t character : name.toWide()) {
        if (kInvalidInFileName.find(character) == kInvalidInFileName.npos)
            continue;
        if (!invalid.isEmpty())
            invalid += ", ";
        invalid += String::fromWChar(&character, 1);
        valid = false;
    }
    return valid;
}

bool CPathes::isSameOrInside(const IURI* item, const IURI* folder) const {
    if (item->isRelative() || folder->isRelative() || item->getScheme() != folder->getScheme() ||
        !item->getHost()->equalsNoCase(folder->getHost().get()))
        return false;
    const String itemPath = getComparablePath(item);
    const String folderPath = getComparablePath(folder);
    return folder->isDirectory() ? itemPath->startsWithNoCase(folderPath.get())
                                 : itemPath->equalsNoCase(folderPath.get());
}

String CPathes::expandEnvironmentStrings(const String& text) const {
    const std::wstring source = text.toWide();
    std::wstring buffer;
    // Another thread may lengthen a variable between two calls.
    for (DWORD needed = kEnvironmentBufferSize; needed > buffer.size();) {
        buffer.assign(needed, L'\0');
        needed = ExpandEnvironmentStringsW(source.c_str(), buffer.data(), needed);
        if (needed == 0)
            throw CError("error expanding environmental string");
    }
    return String::fromWChar(buffer.c_str());
}

String CPathes::unexpandEnvironmentStrings(const String& text) const {
    std::wstring buffer(kEnvironmentBufferSize, L'\0');
    if (!PathUnExpandEnvStringsW(text.toWide().c_str(), buffer.data(), kEnvironmentBufferSize))
        throw CError("error unexpanding environmental string");
    return String::fromWChar(buffer.c_str());
}

} // namespace tavo::win32

namespace tavo {

P<IPathes> createPathes() {
    return createObject<win32::CPathes>();
}

P<IPathes>& getPathes() {
    return getSingleton<createPathes>();
}

} // namespace tavo
