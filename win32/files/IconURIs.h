#pragma once

#include <cstdint>
#include <vector>

#include "data/uri/IURI.h"

struct HICON__;

// The icon URIs that Windows code makes, and what is read from them before Windows is asked. IIconFactory explains the
// schemes.
namespace tavo::win32 {

// winsysicon:INDEX, an entry of the system's list of small icons.
P<IURI> makeSysIconURI(int32_t index);
// An iconfile URI of the file at a Windows path, and the index of an icon in it (-1 for an icon file's one icon).
P<IURI> makeIconFileURI(const String& path, int32_t index);
// A winHandle URI that owns the icon: the handle passes to the icon that the URI loads, and is destroyed with the
// URI when it was never loaded. Null gives a URI that loads nothing.
P<IURI> makeIconHandleURI(HICON__* icon);

// The text of a stock icon's URI: that of Windows Vista and later, or that of the older systems.
String getStockIconText(int32_t id, bool vistaOrLater);

// A winresicon path, such as "shell32.dll,-3" or "/C:/a,b/x.dll,2", split at its last ",": a module path can hold
// commas, an index cannot. An index that is missing or no number is 0.
struct ResourceIconPath {
    String module;
    int32_t index = 0;
};
ResourceIconPath splitResourceIconPath(const String& path);

// The "file" URI of the icon file that an iconfile URI names, its server included.
P<IURI> getIconFileFileURI(const IURI* iconFile);

// The image of an embeddedresourceicon URI: rows top first, 4 bytes a pixel in the order blue, green, red, alpha.
struct EmbeddedIconImage {
    int32_t width = 0;
    int32_t rows = 0;
    std::vector<uint8_t> pixels;
};
// Reads the Base64 text of a URI's path. Throws CEndOfStreamError when the data ends before the size that it gives,
// and answers false for a size that no image has. The size is checked against the data before room is made for it.
bool decodeEmbeddedIcon(const String& text, EmbeddedIconImage& image);

} // namespace tavo::win32
