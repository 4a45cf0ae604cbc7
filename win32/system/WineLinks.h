#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Under Wine a Unix symbolic link opens as what it leads to, and no Windows call removes the link alone: deleting or
// renaming through its handle deletes or renames the target. Wine's Unix side can, and Wine lets a program start a
// Unix program. Windows never needs this: it opens a link itself.
namespace tavo::win32 {

enum class UnixLinkRemoval {
    kRemoved,
    kGone,       // no entry of that name is left
    kNotALink,   // the entry is no link (any more): nothing was removed
    kUnavailable // not Wine, or the folder is not the one named: nothing was removed
};

// Removes the Unix link `name` from the folder at `folderPath` (a Windows path), but only while that folder is still
// the one whose file index is `folderIndex`: the link is removed relative to that folder, so that a folder above it
// that was swapped for a link in the meantime leads nowhere else.
UnixLinkRemoval removeUnixLink(const std::wstring& folderPath, uint64_t folderIndex, std::wstring_view name);

// Removes the links in the folder that lead nowhere or round in a circle, which Wine does not list, so that a folder
// that looks empty can go; with the same check of the folder. True when the folder was the one held.
bool removeDeadUnixLinks(const std::wstring& folderPath, uint64_t folderIndex);

// Whether the tree below the folder holds a Unix link anywhere, one that Wine does not list included; with the same
// check of the folder. False where not under Wine; true where the folder is not the one held.
bool holdsUnixLinks(const std::wstring& folderPath, uint64_t folderIndex);

// Whether this process runs under Wine, where removeUnixLink() can work.
bool canRemoveUnixLinks();

} // namespace tavo::win32
