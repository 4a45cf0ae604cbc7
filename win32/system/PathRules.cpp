/*
 * Tests Windows paths and brings them into the spelling that a caller needs. The first functions
 * work on the text alone and look past the long-path prefix where it would hide a drive or pass
 * for a pattern; the later ones ask Windows for attributes or a full path. The functions keep no
 * state, but what Windows answers can change from one call to the next.
 */
#include "win32/system/PathRules.h"

#include <windows.h>

#include <cwctype>

#include "core/text/String.h"
#include "win32/system/CPathes.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

bool isDrive(std::wstring_view path) {
    return path.size() == 2 && path[1] == L':';
}

} // namespace

bool isSeparator(wchar_t character) {
    return kSeparators.find(character) != kSeparators.npos;
}

bool isDriveLetter(wchar_t character) {
    return (character >= L'A' && character <= L'Z') || (character >= L'a' && character <= L'z');
}

std::wstring_view withoutLongPrefix(std::wstring_view path) {
    // The result is a view into the caller's characters and must not outlive them. Only the four
    // characters of the prefix go: \\?\UNC\server\share becomes UNC\server\share, which is not a
    // share's path.
    return path.starts_with(kLongPrefix) ? path.substr(kLongPrefix.size()) : path;
}

bool equalIgnoringCase(std::wstring_view first, std::wstring_view second) {
    if (first.size() != second.size())
        return false;
    // Compared one UTF-16 unit at a time, so a letter matches only a single other one.
    for (size_t at = 0; at < first.size(); ++at) {
        if (std::towupper(first[at]) != std::towupper(second[at]))
            return false;
    }
    return true;
}

bool endsWithSeparator(std::wstring_view path) {
    return !path.empty() && isSeparator(path.back());
}

bool endsWithSeparator(const String& path) {
    return path->endsWithLatin1("/") || path->endsWithLatin1("\\");
}

bool isDriveRoot(std::wstring_view path) {
    const std::wstring_view rest = withoutLongPrefix(path);
    return rest.size() == 3 && isDrive(rest.substr(0, 2)) && isSeparator(rest[2]);
}

bool hasWildcards(std::wstring_view path) {
    return withoutLongPrefix(path).find_first_of(L"*?") != std::wstring_view::npos;
}

std::wstring withFinalSeparator(std::wstring_view path) {
    std::wstring result(path);
    if (!endsWithSeparator(result))
        result += L'\\';
    return result;
}

std::wstring withoutFinalSeparator(std::wstring_view path) {
    if (isDriveRoot(path))
        return std::wstring(path);
    std::wstring result(path);
    while (result.size() > 1 && endsWithSeparator(result))
        result.pop_back();
    if (isDrive(withoutLongPrefix(result)))
        result += L'\\';
    return result;
}

std::wstring withLongPrefix(std::wstring_view path) {
    if (path.starts_with(kLongPrefix))
        return std::wstring(path);
    return prefixLongPath(String::fromWide(path), isWindowsNT()).toWide();
}

bool isMissingItemError(uint32_t code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

bool isItemAtPath(std::wstring_view path) {
    // The copy supplies the final zero, which a view need not have. The error code is read only
    // after the attributes call has failed, with no other call to Windows between them.
    return GetFileAttributesW(std::wstring(path).c_str()) != INVALID_FILE_ATTRIBUTES ||
           !isMissingItemError(GetLastError());
}

bool isFileAtPath(std::wstring_view path) {
    const DWORD attributes = GetFileAttributesW(std::wstring(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isFolderAtPath(std::wstring_view path) {
    // Not the current drive's root, which "\." would be.
    if (path.empty())
        return false;
    std::wstring folder(path);
    if (!folder.starts_with(kLongPrefix)) {
        // "C:\data\." is the folder itself, never a file of that name.
        folder = withFinalSeparator(folder) + L'.';
    } else if (folder.ends_with(L'\\') && !folder.ends_with(L":\\")) {
        // A long path takes no "." segment.
        folder.pop_back();
    }
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the folder's too, so a failed call must be ruled
    // out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring getFullPath(std::wstring_view path) {
    std::wstring text(path);
    std::wstring buffer(MAX_PATH, L'\0');
    // Another thread may change the current folder between two calls.
    for (DWORD needed = 0;
         (needed = GetFullPathNameW(text.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr)) != 0;) {
        // On success Windows returns the length without the final zero, otherwise the size it
        // needs with it. A full path of 300 characters first answers 301 to the buffer of 260; the
        // second call answers 300, which is below 301, and the buffer is cut to that.
        if (needed < buffer.size()) {
            buffer.resize(needed);
            return buffer;
        }
        buffer.assign(needed, L'\0');
    }
    return text;
}

} // namespace tavo::win32
