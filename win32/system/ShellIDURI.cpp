/*
 * Converts shell item id lists to "shellid" URIs and back, and finds the file-system path behind
 * either. The spelling is worked out here from the bytes of each item; the shell is asked only for
 * paths and for special folders. A "shellid" URI becomes a "file" URI in three steps: its segments
 * are decoded into a list, the shell turns the list into a path, and the path is made a URI.
 */
#include "win32/system/ShellIDURI.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/error/Errors.h"
#include "data/memory/ByteText.h"
#include "data/memory/CMemoryBlock.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"
#include "win32/system/ComPointer.h"
#include "win32/system/PathRules.h"

namespace tavo::win32 {
namespace {

constexpr const char* kShellIDScheme = "shellid";
constexpr const char* kNoPath = "The ITEMIDLIST does not refer to a path.";
// An item's size counts itself in 16 bits, which leaves this much for its data.
constexpr int kMaxItemData = 0xFFFF - static_cast<int>(sizeof(USHORT));
// Twice what SHGetPathFromIDListW may write.
constexpr int kPathLength = 2 * MAX_PATH;

USHORT itemSize(const SHITEMID* item) {
    USHORT size = 0;
    std::memcpy(&size, item, sizeof(size));
    return size;
}

// Holds the allocator without a reference of its own, so the allocator must outlive each list
// freed through it.
struct ShellFree {
    IMalloc* allocator;
    void operator()(ITEMIDLIST* list) const { allocator->Free(list); }
};

// One segment's digits as an item: its size, then the bytes.
std::vector<uint8_t> decodeItem(const String& digits, const IURI* uri) {
    // Two digits a byte: a digit left over would be dropped, and the item would name another one.
    if (digits.getLength() % 2 != 0 || digits.getLength() / 2 > kMaxItemData)
        throw CURIFormatError(uri);
    const P<IMemoryBlock> block = createObject<CMemoryBlock>(0);
    // The bytes are written behind a gap of two, which the size fills afterwards: the digits 1f50
    // give the item 04 00 1f 50.
    hexToBytes(digits, block.get(), sizeof(USHORT));
    // The length check above allows 65533 bytes of data, so with its own two the size is at most
    // 0xFFFF and the cast loses nothing.
    const auto size = static_cast<USHORT>(block->getSize());
    auto* bytes = static_cast<uint8_t*>(block->getData());
    std::memcpy(bytes, &size, sizeof(size));
    // Copied out, because the block goes when this function returns.
    return {bytes, bytes + size};
}

} // namespace

P<IURI> itemIDListToShellIDURI(const CItemIDList& list, bool folderForm) {
    String text = String(kShellIDScheme) + ":";
    bool items = false;
    for (const SHITEMID* item = list.getFirstItem(); item; item = getNextItem(item), items = true) {
        // The size counts its own two bytes; a malformed size of 1 would give a negative length
        // without the lower bound.
        const int dataSize = std::max(0, itemSize(item) - static_cast<int>(sizeof(USHORT)));
        text += "/" + bytesToHex(item->abID, dataSize);
    }
    // A list without items still needs its "/". The item 04 00 1f 50 gives shellid:/1f50, or
    // shellid:/1f50/ in folder form.
    if (!items || (folderForm && !text->endsWithLatin1("/")))
        text += "/";
    return makeURIFromString(text);
}

P<CItemIDList> shellIDURIToItemIDList(const IURI* uri) {
    if (!uri->isScheme(kShellIDScheme))
        throw CURITypeNotSupportedError(uri);
    String path = uri->getPath();
    // A lone "/" stays, for the check below wants a leading one; the loop then has no turn and the
    // list remains empty.
    if (path.getLength() > 1 && path->endsWithLatin1("/"))
        path = path.substring(0, path.getLength() - 1);
    P<CItemIDList> list = makeEmptyItemIDList();
    if (path.isNull() || !path->startsWithLatin1("/"))
        throw CURIFormatError(uri);
    const int length = path.getLength();
    // For /1f50/2e00 the first turn takes characters 1 to 5 and goes on at 6; the second finds no
    // further "/", takes the rest up to 10 and ends the loop.
    for (int start = 1; start < length;) {
        int end = path->findLatin1FromIndex("/", start).charIndex;
        if (end < 0)
            end = length;
        const std::vector<uint8_t> item = decodeItem(path.substring(start, end), uri);
        list->appendItem(reinterpret_cast<const SHITEMID*>(item.data()));
        start = end + 1;
    }
    return list;
}

String itemIDListToPath(const CItemIDList& list, bool folderForm) {
    wchar_t buffer[kPathLength] = {};
    // The shell reads no list that is not there, and an empty path is no path either.
    if (list.isNull() || !SHGetPathFromIDListW(list.getIDList(), buffer) || buffer[0] == L'\0')
        throw CError(kNoPath);
    String path = String::fromWChar(buffer);
    // The shell's path may end with a separator already, as a drive's root does, and must not get
    // a second.
    if (folderForm && !endsWithSeparator(path))
        path += "\\";
    return path;
}

P<IURI> itemIDListToFileURI(const CItemIDList& list, bool folderForm) {
    return uriFromPath(itemIDListToPath(list, folderForm));
}

P<IURI> shellIDURIToFileURI(const IURI* uri) {
    if (uri->isScheme("file"))
        return uri->clone();
    if (!uri->isScheme(kShellIDScheme))
        throw CURITypeNotSupportedError();
    const P<CItemIDList> list = shellIDURIToItemIDList(uri);
    // No items stands for the desktop, whose list is fetched from the shell and always taken in
    // folder form, whatever the URI's own form.
    if (!list->getFirstItem()) {
        const P<CItemIDList> desktop = getSpecialFolderItemIDList(CSIDL_DESKTOP);
        if (!desktop)
            throw CError(kNoPath);
        return itemIDListToFileURI(*desktop, true);
    }
    return itemIDListToFileURI(*list, uri->isDirectory());
}

P<CItemIDList> getSpecialFolderItemIDList(int csidl) {
    ITEMIDLIST* list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list)
        return nullptr;
    return makeItemIDList(list, false);
}

P<IURI> getSpecialFolderShellIDURI(int csidl) {
    TComPointer<IMalloc> allocator;
    // The allocator comes first, so that no list is ever received without the means to free it.
    if (FAILED(SHGetMalloc(allocator.put())) || !allocator)
        return nullptr;
    ITEMIDLIST* list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list)
        return nullptr;
    // Declared after the allocator and so destroyed before it, but only once the URI has been
    // built from the list.
    const std::unique_ptr<ITEMIDLIST, ShellFree> owned(list, ShellFree{allocator.get()});
    return itemIDListToShellIDURI(CItemIDList(owned.get(), true), true);
}

} // namespace tavo::win32
