#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Under Wine a Unix symbolic link opens as what it leads to, and no Windows call removes the link alone: deleting or
// renaming through its handle deletes or renames the target. Wine also deletes an item by its name when its last
// handle closes, and between its own check and the deletion another process may have swapped a folder on the way for
// a link. Wine's Unix side can do both safely: Wine lets a program start a Unix program, which enters the folder,
// checks that it is the one held, and works relative to it. Windows needs none of this.
namespace tavo::win32 {

// Whether this process runs under Wine, where the functions below work.
bool hasUnixSide();

enum class UnixLinkRemoval {
    kRemoved,
    kGone,       // no entry of that name is left
    kNotALink,   // the entry is no link (any more): nothing was removed
    kUnavailable // not Wine, or the folder is not the one named: nothing was removed
};

// Removes the Unix link `name` from the folder at `folderPath` (a Windows path), but only while that folder is still
// the one whose file index is `folderIndex`.
UnixLinkRemoval removeUnixLink(const std::wstring& folderPath, uint64_t folderIndex, std::wstring_view name);

// One entry of a folder to be removed: a file or an empty folder only while it is still the item of that file index,
// a link (of either kind) only while it is a link.
struct UnixRemoval {
    enum Kind { kFile, kFolder, kLink };
    std::wstring name;
    Kind kind;
    uint64_t index;
};

// Removes the entries from the folder, with the same check of the folder, and the links in it that lead nowhere or
// round in a circle, which Wine does not list. Answers 0, or a Windows error for the first entry that was not removed
// (ERROR_FILE_INVALID for one that another item took the place of).
DWORD removeUnixEntries(const std::wstring& folderPath, uint64_t folderIndex, std::span<const UnixRemoval> entries);

// Removes the links in the folder that lead nowhere or round in a circle, so that a folder that looks empty can go;
// with the same check of the folder. True when the folder was the one held.
bool removeDeadUnixLinks(const std::wstring& folderPath, uint64_t folderIndex);

// Whether the tree below the folder holds a Unix link anywhere, one that Wine does not list included; with the same
// check of the folder. False where not under Wine; true where the folder is not the one held.
bool holdsUnixLinks(const std::wstring& folderPath, uint64_t folderIndex);

} // namespace tavo::win32
