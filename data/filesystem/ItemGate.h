#pragma once

#include <string_view>

#include "data/uri/IURI.h"

// What the operations that delete, move or replace items ask before they touch anything. The rules are those of the
// disk's gate (win32/system/ItemGate.h), which defines the three functions that need Windows.
namespace tavo {

// A name that a folder's listing gives is one entry of it only when it is not empty, not made of dots and blanks
// alone (Windows reads "..." and ". " as other names), and holds no separator and no U+0000. A tree walk stops at any
// other name, which would lead out of the tree.
bool isOneSegment(std::wstring_view name);
// One segment that Windows can hold as it is: besides, no stream's ":", no pattern, no control character, and no final
// "." or blank, which Windows strips, so that the name would lead to another item.
bool isWindowsSegment(std::wstring_view name);

// True for a URI of the disk (a "file" URI, one without a scheme, or a "shellid" URI of an item with a path) that
// names no item of its own: a relative path, the current folder, a device. Other URIs are their file system's to
// judge, and answer false.
bool namesNoDiskItem(const IURI* uri);
// Whether two URIs of the disk name one item, or (overlap) one lies inside the other, by what they lead to. False
// where either is not a URI of the disk.
bool isSameDiskItem(const IURI* first, const IURI* second);
bool overlapOnDisk(const IURI* first, const IURI* second);

} // namespace tavo
