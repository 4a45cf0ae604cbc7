#include "win32/system/CItemIDList.h"

#include <windows.h>

#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "core/error/Errors.h"
#include "win32/system/ItemIDBytes.h"

namespace tavo::win32 {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr USHORT kTerminator = 0;

using itemid::bytesOf;
using itemid::itemSize;
using itemid::itemsSize;

// Where the last item begins; 0 for a list of one item or none.
size_t lastItemOffset(const ITEMIDLIST* list) {
    size_t last = 0;
    itemsSize(list, &last);
    return last;
}

Bytes itemsOf(const ITEMIDLIST* list) {
    return {bytesOf(list), itemsSize(list)};
}

// A new list of the parts' bytes in turn, then the terminator.
ITEMIDLIST* makeList(std::initializer_list<Bytes> parts) {
    size_t total = sizeof(kTerminator);
    for (const Bytes part : parts)
        total += part.size();
    auto* list = static_cast<uint8_t*>(CoTaskMemAlloc(total));
    if (!list)
        throw CError("could not allocate memory");
    uint8_t* end = list;
    for (const Bytes part : parts) {
        if (!part.empty())
            std::memcpy(end, part.data(), part.size());
        end += part.size();
    }
    std::memcpy(end, &kTerminator, sizeof(kTerminator));
    return reinterpret_cast<ITEMIDLIST*>(list);
}

// A new object that owns the list, which is freed when no object can be made.
P<CItemIDList> adoptList(ITEMIDLIST* list) {
    try {
        return makeItemIDList(list, false);
    } catch (...) {
        CoTaskMemFree(list);
        throw;
    }
}

} // namespace

CItemIDList::CItemIDList(_ITEMIDLIST* list, bool copy) {
    if (copy)
        copyFrom(list);
    else
        idList_ = list;
}

CItemIDList::CItemIDList(const CItemIDList& other) : CObject(other) {
    copyFrom(other.idList_);
}

CItemIDList& CItemIDList::operator=(const CItemIDList& other) {
    if (this != &other)
        assign(other);
    return *this;
}

CItemIDList::~CItemIDList() {
    CoTaskMemFree(idList_);
}

void CItemIDList::assign(const CItemIDList& other) {
    copyFrom(other.idList_);
}

// The copy is made before the old list goes, so that a list may be copied from itself, and a failed allocation
// loses nothing.
void CItemIDList::copyFrom(const _ITEMIDLIST* list) {
    ITEMIDLIST* copy = list ? makeList({itemsOf(list)}) : nullptr;
    CoTaskMemFree(std::exchange(idList_, copy));
}

void CItemIDList::appendItem(const _SHITEMID* item) {
    const Bytes added{bytesOf(item), itemSize(item)};
    CoTaskMemFree(std::exchange(idList_, makeList({itemsOf(idList_), added})));
}

void CItemIDList::append(const CItemIDList& other) {
    CoTaskMemFree(std::exchange(idList_, makeList({itemsOf(idList_), itemsOf(other.idList_)})));
}

const _SHITEMID* CItemIDList::getFirstItem() const {
    return idList_ && !isEmpty() ? &idList_->mkid : nullptr;
}

bool CItemIDList::isEmpty() const {
    return idList_ && itemSize(idList_) == 0;
}

bool CItemIDList::isNull() const {
    return !idList_;
}

bool CItemIDList::removeLastItem() {
    if (!idList_ || isEmpty())
        return false;
    const Bytes kept{bytesOf(idList_), lastItemOffset(idList_)};
    CoTaskMemFree(std::exchange(idList_, makeList({kept})));
    return true;
}

void CItemIDList::split(P<CItemIDList>& parent, P<CItemIDList>& last) const {
    if (!idList_ || isEmpty()) {
        parent = nullptr;
        last = makeItemIDListCopy(*this);
        return;
    }
    const size_t lastOffset = lastItemOffset(idList_);
    const uint8_t* lastItem = bytesOf(idList_) + lastOffset;
    P<CItemIDList> front = adoptList(makeList({Bytes{bytesOf(idList_), lastOffset}}));
    last = adoptList(makeList({Bytes{lastItem, itemSize(lastItem)}}));
    parent = std::move(front);
}

const _SHITEMID* getNextItem(const _SHITEMID* item) {
    if (!item)
        return nullptr;
    const USHORT size = itemSize(item);
    if (size == 0)
        return nullptr;
    const auto* next = reinterpret_cast<const SHITEMID*>(bytesOf(item) + size);
    return itemSize(next) == 0 ? nullptr : next;
}

P<CItemIDList> makeEmptyItemIDList() {
    return createObject<CItemIDList>();
}

P<CItemIDList> makeItemIDListCopy(const CItemIDList& list) {
    return createObject<CItemIDList>(list);
}

P<CItemIDList> makeItemIDList(_ITEMIDLIST* list, bool copy) {
    return createObject<CItemIDList>(list, copy);
}

} // namespace tavo::win32
