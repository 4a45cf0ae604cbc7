#pragma once

#include <string_view>

#include "data/uri/IURI.h"

// What the operations that delete, move or replace items ask before they touch anything. The rules are those of the
// disk's gate (win32/system/ItemGate.h), which defines the three functions that need Windows.
namespace tavo {

// A name that Windows holds as one segment, and that a folder's listing may join to the folder: not empty, ending in
// neither a dot nor a blank (Windows reads "x." as x, and "..." or ". " as other names), and holding no separator,
// U+0000, stream's ":" or pattern (:*?<>"|). Wine lists Unix names that are none of these; the cursors pass over them,
// and a tree walk or a folder move stops at them, since joined to the folder they would lead elsewhere.
bool isOneSegment(std::wstring_view name);

// True for a URI of the disk (a "file" URI, one without a scheme, or a "shellid" URI of an item with a path) that
// names no item of its own: a relative path, the current folder, a device. Other URIs are their file system's to
// judge, and answer false.
bool namesNoDiskItem(const IURI* uri);
// Whether two URIs of the disk name one item, or (overlap) one lies inside the other, by what they lead to. False
// where either is not a URI of the disk.
bool isSameDiskItem(const IURI* first, const IURI* second);
bool overlapOnDisk(const IURI* first, const IURI* second);

} // namespace tavo
