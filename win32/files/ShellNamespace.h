#pragma once

#include "data/uri/IURI.h"
#include "win32/system/CItemIDList.h"

// What the file system asks of the shell's namespace about items that it names by path or by "file" URI. These
// functions keep no state; they run on the calling thread, whose COM the host has prepared.
namespace tavo::win32 {

// The shell's icon of the item, as an icon URI; the open-folder icon with `open`. Null when the shell has none, or
// when anything on the way fails: it never throws a library error.
P<IURI> getIconURIForURI(const IURI* uri, bool open);
// The absolute item id list of a path, as the shell parses it. Throws CError when it cannot.
P<CItemIDList> pathToItemIDList(const String& path);

} // namespace tavo::win32
