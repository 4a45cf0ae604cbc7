#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/thread/KernelHandle.h"
#include "win32/system/UnixSide.h"

// Items on the disk taken by a handle of their own, so that a deletion, a move or a replacement acts on the item that
// was named and never on what a link leads to.
//
// A link (a symbolic link or junction, and under Wine a Unix link) is an item of its own. Windows opens the link
// itself when asked with FILE_FLAG_OPEN_REPARSE_POINT and shows it by its reparse attribute. Wine opens what a Unix
// link leads to whatever the flags, shows no attribute for a link to a file, and would delete or rename the target
// through such a handle: there a link shows in that the handle's final path is not the folder's with the entry's name.
// Entries are opened relative to the folder's handle, so that a folder swapped for a link while a tree is walked is
// not entered.
namespace tavo::win32 {

enum class ItemKind {
    kFile,
    kFolder,
    kLink, // of either kind; never entered, and removed alone
};

// What a folder's listing says of one entry.
struct DiskEntry {
    std::wstring name;
    DWORD attributes = 0;
    // Set only for an entry with FILE_ATTRIBUTE_REPARSE_POINT.
    DWORD reparseTag = 0;
    // The file index of what the entry led to when it was listed, where the listing tells it; 0 where not.
    uint64_t fileId = 0;
};

// A reparse point that stands for another item (symbolic links, junctions, mount points) is a link; a tag that
// Windows does not give (Wine gives none) counts as a link too. Others, such as files that a cloud service keeps, are
// what their attributes say. `isOwnName` is whether the handle's final path is the folder's with the entry's name.
ItemKind classifyItem(DWORD attributes, DWORD reparseTag, bool isOwnName);

uint64_t fileIndexOf(const BY_HANDLE_FILE_INFORMATION& information);

class DiskItem {
public:
    // The item at the end of a fully qualified path (a final separator is allowed), opened by its own handle from a
    // handle of the folder above it, which may be reached through links as Windows reaches it. None when nothing is
    // there, or the path names a root. Throws CError when Windows refuses to open what is there.
    static std::optional<DiskItem> open(std::wstring_view path);

    DiskItem(DiskItem&&) noexcept = default;
    DiskItem& operator=(DiskItem&&) noexcept = default;

    ItemKind kind() const { return kind_; }
    // A link to a folder, or a folder: what a folder operation may take.
    bool leadsToFolder() const { return (information_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    const BY_HANDLE_FILE_INFORMATION& information() const { return information_; }
    // A link that Wine opened as what it leads to, which only remove() may change.
    bool isOpenedThroughLink() const { return throughLink_; }
    // The folder above's path with the entry's name, for messages.
    const std::wstring& path() const { return path_; }

    // A folder's entries but "." and "..". Throws CError when the folder cannot be listed.
    std::vector<DiskEntry> list() const;
    // An entry of this folder, as its listing gave it; none when it has gone meanwhile.
    std::optional<DiskItem> openEntry(const DiskEntry& entry) const;

    // Deletes a file, an empty folder or a link alone, and closes the item. Throws CError when Windows refuses.
    void remove();
    // Gives the item, which must be no link, the fully qualified path, through its handle, so that an item that took
    // its name meanwhile stays as it is; never over an item that is there. Answers the Windows error, or 0.
    DWORD renameTo(std::wstring_view path);

private:
    friend void removeTree(DiskItem folder);
    DiskItem() = default;
    UnixRemoval asUnixRemoval() const;
    void removeByHandle(bool mayClearDeadLinks);

    KernelHandle handle_;
    ItemKind kind_ = ItemKind::kFile;
    BY_HANDLE_FILE_INFORMATION information_{};
    std::wstring path_;
    // The folder above, by the path through which it was reached and its file index, for a link that Windows' calls
    // cannot remove alone.
    std::wstring folderPath_;
    uint64_t folderIndex_ = 0;
    std::wstring name_;
    // Under Wine the handle is what a Unix link leads to.
    bool throughLink_ = false;
};

// Walks a folder tree depth first without following links, each entry by a handle opened from its folder's:
// `visit` sees every item below the folder, a folder after its entries, and the folder itself last. `oddName` sees an
// entry whose name is not one segment that Windows can hold (Wine lists Unix names such as "..\x" or "x."), which
// would lead to another item, and may throw; the walk goes no further. `depth` is 0 for the folder itself.
void walkTree(DiskItem folder, const std::function<void(DiskItem& item, size_t depth)>& visit,
              const std::function<void(const DiskItem& folder, const DiskEntry& entry)>& oddName);

// Deletes the folder and all below it, links alone. Throws CError at the first item that cannot be deleted, and at an
// entry whose name Windows cannot hold.
void removeTree(DiskItem folder);

} // namespace tavo::win32
