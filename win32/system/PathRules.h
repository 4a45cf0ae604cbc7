#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/String.h"

// Rules on Windows paths that the file operations and the shell items of the system object and of the file system
// share; what may be deleted or replaced is the gate's to decide (ItemGate.h). Only the last four ask Windows.
namespace tavo::win32 {

inline constexpr std::wstring_view kLongPrefix = LR"(\\?\)";
inline constexpr std::wstring_view kLongServerPrefix = LR"(\\?\UNC\)";
inline constexpr std::wstring_view kSeparators = LR"(\/)";

bool isSeparator(wchar_t character);
// A to Z in either case: Windows names no other drives.
bool isDriveLetter(wchar_t character);
std::wstring_view withoutLongPrefix(std::wstring_view path);

bool endsWithSeparator(std::wstring_view path);
// As Windows compares names, ignoring case.
bool equalIgnoringCase(std::wstring_view first, std::wstring_view second);
bool endsWithSeparator(const String& path);
// A drive's root, C:\ or \\?\C:\.
bool isDriveRoot(std::wstring_view path);
// "*" or "?", which a search or the shell takes for a pattern. The "?" of the long-path prefix does not count.
bool hasWildcards(std::wstring_view path);

std::wstring withFinalSeparator(std::wstring_view path);
// A drive's root keeps its separator: without it, the path would name the drive's current folder.
std::wstring withoutFinalSeparator(std::wstring_view path);
// Adds the long-path prefix where the path needs one and has none yet. Throws CError where it can take none.
std::wstring withLongPrefix(std::wstring_view path);

// The codes of an item, or of a folder on its path, that does not exist.
bool isMissingItemError(uint32_t code);

// An item that Windows cannot look at counts as being there; only a missing one is not.
bool isItemAtPath(std::wstring_view path);
bool isFileAtPath(std::wstring_view path);
// A folder, also one named with a final separator.
bool isFolderAtPath(std::wstring_view path);
// What GetFullPathNameW() makes of the path; the path itself when Windows makes nothing of it.
std::wstring getFullPath(std::wstring_view path);

} // namespace tavo::win32
