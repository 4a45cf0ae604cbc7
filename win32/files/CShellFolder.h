#pragma once

#include <windows.h>

#include <shlobj.h>

#include <cstdint>

#include "core/object/CObject.h"
#include "data/uri/IURI.h"
#include "win32/system/CItemIDList.h"
#include "win32/system/ComPointer.h"

namespace tavo::win32 {

// One folder of the shell's namespace, bound from the desktop, and what the shell says about the items inside it.
// Make it with makeShellFolder().
//
// An item is a list of one item, relative to this folder. A failed shell call throws CError. The folder takes no
// lock and never initialises COM: use it on one thread, whose COM the caller has prepared.
class CShellFolder : public CObject {
public:
    // The absolute list of the folder; a null or empty one is the desktop. Throws CError when the shell binds none.
    explicit CShellFolder(const CItemIDList& list);

    // Owned by the caller; null when the shell has no enumerator to give. `flags` are the SHCONTF_ ones.
    IEnumIDList* enumObjects(HWND owner, uint32_t flags) const;
    // The SFGAO_ attributes of `mask` that the item has.
    uint32_t getAttributesOf(const CItemIDList& item, uint32_t mask) const;
    // `flags` are the SHGDN_ ones.
    String getDisplayNameOf(const CItemIDList& item, uint32_t flags) const;
    const CItemIDList& getItemIDList() const { return list_; }

    // The icon as the item's icon handler places it: a file and an index in it. False, with the null string and -1,
    // when the handler does not say.
    bool getIconLocation(const CItemIDList& item, bool open, String& file, int32_t& index) const;
    // An icon URI of the item, the open folder's with `open`; null when the shell has none.
    P<IURI> getIconURI(const CItemIDList& item, bool open) const;
    // The item's entry in the system's list of icons; -1 when the folder does not tell.
    int32_t getShellIconIndex(const CItemIDList& item, bool open) const;
    // Such as "Text Document"; the null string when the shell has none.
    String getTypeName(const CItemIDList& item) const;
    // The list of a path or a name inside this folder. A long path is tried once more without its long-path prefix.
    P<CItemIDList> parseDisplayName(HWND owner, const String& name) const;

private:
    // The folder's list followed by the item.
    CItemIDList absoluteList(const CItemIDList& item) const;

    CItemIDList list_;
    TComPointer<IShellFolder> folder_;
};

P<CShellFolder> makeShellFolder(const CItemIDList& list);

// An icon URI of an item named by its absolute list, as SHGetFileInfoW() gives it; null when the shell has none.
P<IURI> iconURIForItemIDList(const CItemIDList& list, bool open);

} // namespace tavo::win32
