#pragma once

#include "core/object/CObject.h"

// Windows' own types, as its headers declare them; the names are theirs, so they stay.
struct _ITEMIDLIST; // NOLINT(bugprone-reserved-identifier)
struct _SHITEMID;   // NOLINT(bugprone-reserved-identifier)

namespace tavo::win32 {

// Owns one item id list of the shell: items that each begin with their 16-bit size, which counts the size itself,
// ended by a size of 0. The empty list, the terminator alone, names the desktop; a null list is no list at all, and
// stands for the desktop where a folder is meant. Its memory comes from CoTaskMemAlloc(), as the shell expects.
//
// Every change makes a new list and then frees the old one, so a pointer taken from getIDList() or getFirstItem()
// lasts until the next change. A failed allocation throws CError and leaves the list as it was. One object is for one
// thread at a time. It may also be a local or a member.
class CItemIDList : public CObject {
public:
    CItemIDList() = default;
    // With `copy` false the object adopts the list and will free it.
    CItemIDList(_ITEMIDLIST* list, bool copy);
    CItemIDList(const CItemIDList& other);
    CItemIDList& operator=(const CItemIDList& other);
    ~CItemIDList() override;

    void assign(const CItemIDList& other);
    // Null leaves the object without a list.
    void copyFrom(const _ITEMIDLIST* list);
    // One item, of the size that it gives; the list is made when there was none.
    void appendItem(const _SHITEMID* item);
    void append(const CItemIDList& other);
    // Null when there is no list or it is empty.
    const _SHITEMID* getFirstItem() const;
    // A list is there, and has no item.
    bool isEmpty() const;
    // There is no list.
    bool isNull() const;
    // False when there was no item to remove.
    bool removeLastItem();
    // For a list with items: a copy without the last one, and a list of the last one alone. Otherwise the parent is
    // null and `last` is a copy of this list.
    void split(P<CItemIDList>& parent, P<CItemIDList>& last) const;
    // For Windows' calls; owned by the object.
    _ITEMIDLIST* getIDList() const { return idList_; }

private:
    _ITEMIDLIST* idList_ = nullptr;
};

// The item behind `item`; null when that is the terminator.
const _SHITEMID* getNextItem(const _SHITEMID* item);

P<CItemIDList> makeEmptyItemIDList();
P<CItemIDList> makeItemIDListCopy(const CItemIDList& list);
P<CItemIDList> makeItemIDList(_ITEMIDLIST* list, bool copy);

} // namespace tavo::win32
