#pragma once

#include <cstddef>
#include <span>
#include <utility>

namespace tavo {

// Sorts by `compare(const T&, const T&)`, which answers negative, zero or positive. Unlike std::sort it only ever
// swaps, so a comparison that throws or contradicts itself can neither lose an item nor lead outside the span.
template <class T, class Compare>
void heapSort(std::span<T> items, Compare compare) {
    const auto siftDown = [&](size_t parent, size_t end) {
        for (size_t child; (child = 2 * parent + 1) < end; parent = child) {
            if (child + 1 < end && compare(items[child + 1], items[child]) > 0)
                ++child;
            if (compare(items[parent], items[child]) >= 0)
                return;
            std::swap(items[parent], items[child]);
        }
    };
    for (size_t parent = items.size() / 2; parent-- > 1;)
        siftDown(parent, items.size());
    for (size_t end = items.size(); end > 1; --end) {
        siftDown(0, end);
        std::swap(items[0], items[end - 1]);
    }
}

} // namespace tavo
