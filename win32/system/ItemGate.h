#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/uri/IURI.h"

// The gate through which every operation that deletes, moves, renames or replaces an item on the disk passes its URIs
// before it touches anything. It lets through only a URI that names one item of its own:
// 1. Its path is fully qualified: a drive with its separator (C:\), a share (\\server\share), or their \\?\ forms. A
//    relative or drive-relative path (.., C:., C:x, \x), an empty one and a device path (\\.\) name no item.
// 2. No segment of it is empty (but the last), made of dots and blanks alone (Windows reads ". " as "."), or holds a
//    separator, U+0000, a stream's ":" or a pattern. Checked on the URI's decoded segments too, where an escaped "\"
//    would become a separator only once Windows reads the path.
// 3. A "file" URI whose authority is a drive (file://C:/x) is that drive's path, never a relative one.
// Whether two paths name the same item, or one lies inside the other, is decided by what they lead to on the disk
// (the volume and file index of each existing item and of each existing folder above it), not by their text.
namespace tavo::win32 {

// Rules 1 and 2 on the text of a Windows path; asks nothing of Windows.
bool namesItemOfItsOwn(std::wstring_view path);

// The path of the item that a "file" URI or one without a scheme names, and of a "shellid" URI of a file-system
// item; none for any other URI and for one that names no item of its own. Never throws for a bad path.
std::optional<std::wstring> getItemPath(const IURI* uri);

// What GetFullPathNameW() makes of each; then, where both exist, whether they are one item. Links are not followed.
bool isSameItem(std::wstring_view first, std::wstring_view second);
// The same item, or one that lies below the folder, also through a link or another spelling of a folder above it.
bool isSameOrInsideItem(std::wstring_view item, std::wstring_view folder);
// Either of the two holds the other, or they are one.
bool overlapAsItems(std::wstring_view first, std::wstring_view second);

} // namespace tavo::win32
