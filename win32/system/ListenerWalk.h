#pragma once

#include <algorithm>
#include <vector>

#include "core/object/TFrailArray.h"

namespace tavo::win32 {

enum class WalkOrder { kOldestFirst, kNewestFirst };

// Calls `call(T&)` for each listener as the list stands when the walk begins, until one answers true. Listeners may
// change the list meanwhile: one removed before its turn is not called, nor one added. Each is held during its call.
// TFrailArray::notify() does the same, the newest first and to the end.
template <class T, class Call>
bool callUntilTrue(const TFrailArray<T>& list, WalkOrder order, Call call) {
    std::vector<T*> listeners;
    listeners.reserve(list.getCount());
    for (int i = 0; i < list.getCount(); ++i)
        listeners.push_back(list.getAt(i).get());
    if (order == WalkOrder::kNewestFirst)
        std::ranges::reverse(listeners);
    const auto isListed = [&list](const T* listener) {
        for (int i = 0; i < list.getCount(); ++i) {
            if (list.getAt(i).get() == listener)
                return true;
        }
        return false;
    };
    for (T* const entry : listeners) {
        if (!entry || !isListed(entry))
            continue;
        const P<T> listener(entry);
        if (call(*listener))
            return true;
    }
    return false;
}

} // namespace tavo::win32
