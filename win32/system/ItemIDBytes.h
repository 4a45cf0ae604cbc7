#pragma once

#include <windows.h>

#include <shtypes.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// The layout of a shell item id list: items of a 16-bit size (itself included) and their bytes, ended by a size of 0.
namespace tavo::win32::itemid {

inline const uint8_t* bytesOf(const void* list) {
    return static_cast<const uint8_t*>(list);
}

// Items need not be aligned, so their sizes are read byte by byte.
inline USHORT itemSize(const void* item) {
    USHORT size = 0;
    std::memcpy(&size, item, sizeof(size));
    return size;
}

// Σcb: the bytes of every item, without the terminator, and where the last item begins (0 for a list of one item or
// none). No list counts as the empty one.
inline size_t itemsSize(const ITEMIDLIST* list, size_t* lastItem = nullptr) {
    size_t total = 0;
    if (lastItem)
        *lastItem = 0;
    for (USHORT size; list && (size = itemSize(bytesOf(list) + total)) != 0; total += size) {
        if (lastItem)
            *lastItem = total;
    }
    return total;
}

} // namespace tavo::win32::itemid
