#pragma once

#include <cstdint>

#include "data/uri/IURI.h"

struct HICON__;

// The icon URIs that Windows code makes; IIconFactory explains the schemes.
namespace tavo::win32 {

// winsysicon:INDEX, an entry of the system's list of small icons.
P<IURI> makeSysIconURI(int32_t index);
// An iconfile URI of the file at a Windows path, and the index of an icon in it (-1 for an icon file's one icon).
P<IURI> makeIconFileURI(const String& path, int32_t index);
// A winHandle URI that owns the icon: the handle passes to the icon that the URI loads, and is destroyed with the
// URI when it was never loaded. Null gives a URI that loads nothing.
P<IURI> makeIconHandleURI(HICON__* icon);

} // namespace tavo::win32
