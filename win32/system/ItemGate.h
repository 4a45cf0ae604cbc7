#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/uri/IURI.h"

// The gate through which every operation that deletes, moves, renames or replaces an item on the disk passes its URIs
// before it touches anything. It lets through only a URI that names one item of its own:
// 1. Its path is fully qualified: a drive with its separator (C:\), a share (\\server\share), or their \\?\ forms. A
//    relative or drive-relative path (.., C:., C:x, \x), an empty one and a device path (\\.\) name no item, and
//    nor does a root itself (C:\, \\server\share\), which holds items but cannot go, move or be replaced.
// 2. Each segment of it, but an empty last one, is one segment as isOneSegment() tells: not ending in a dot or a
//    blank (Windows reads "x." and "x " as x, and ". " as "."), and holding no separator, U+0000, stream's ":" or
//    pattern. The URI's decoded segments are searched for separators too, where an escaped "\" would become one
//    only once Windows reads the path.
// 3. The URI's text names what its path does: its raw path holds no "." or ".." segment, plain or escaped (the
//    decoded path has lost them, so that file:///C:/t/%2E%2E/x would seem to be C:\x), and it has no query or
//    fragment (file:///C:/t/?.txt would be the folder C:\t).
// 4. A "file" URI whose authority is a drive (file://C:/x) is that drive's path, never a relative one.
// Whether two paths name the same item, or one lies inside the other, is decided by what they lead to on the disk
// (the volume and file index of each existing item and of each existing folder above it), not by their text.
namespace tavo::win32 {

// Rules 1 and 2 on the text of a Windows path; asks nothing of Windows.
bool namesItemOfItsOwn(std::wstring_view path);

// The path of the item that a "file" URI or one without a scheme names, and of a "shellid" URI of a file-system
// item whose path, as the shell gives it, passes the rules too; none for any other URI and for one that names no item
// of its own. Never throws for a bad path.
std::optional<std::wstring> getItemPath(const IURI* uri);

// What GetFullPathNameW() makes of each; then, where both exist, whether they are one item. Links are not followed.
bool isSameItem(std::wstring_view first, std::wstring_view second);
// The same item, or one that lies below the folder, also through a link or another spelling of a folder above it.
bool isSameOrInsideItem(std::wstring_view item, std::wstring_view folder);
// Either of the two holds the other, or they are one.
bool overlapAsItems(std::wstring_view first, std::wstring_view second);

} // namespace tavo::win32
