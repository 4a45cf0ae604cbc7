#pragma once

#include "data/uri/IURI.h"
#include "win32/system/CItemIDList.h"

// An item id list spelled as a "shellid" URI: "shellid:", then "/" and the item's bytes behind its size, two
// lower-case hexadecimal digits a byte, for each item in turn. The desktop is "shellid:/". The folder form ends with
// "/". Such URIs are made by the shell and by this library, and are trusted: the parser checks their syntax, but the
// bytes are handed to the shell as they are.
namespace tavo::win32 {

P<IURI> itemIDListToShellIDURI(const CItemIDList& list, bool folderForm);
// A list without items for "shellid:/". Throws CURITypeNotSupportedError for another scheme, CURIFormatError for a
// path that does not begin with "/" or an item too long for its 16-bit size, and CParseError for a bad digit.
P<CItemIDList> shellIDURIToItemIDList(const IURI* uri);

// The file-system path of the item; a folder's ends with "\" in folder form. Throws CError for an item that has none.
String itemIDListToPath(const CItemIDList& list, bool folderForm);
// As itemIDListToPath(), as a "file" URI.
P<IURI> itemIDListToFileURI(const CItemIDList& list, bool folderForm);
// The "file" URI of a "shellid" one; "shellid:/" gives the desktop's folder. A "file" URI is answered as it is.
// Throws CURITypeNotSupportedError for another scheme, and the errors above.
P<IURI> shellIDURIToFileURI(const IURI* uri);

// The list of a CSIDL_ folder; null when the shell has none.
P<CItemIDList> getSpecialFolderItemIDList(int csidl);
// The folder-form "shellid" URI of a CSIDL_ folder, even where it has a path; null when the shell has none.
P<IURI> getSpecialFolderShellIDURI(int csidl);

} // namespace tavo::win32
