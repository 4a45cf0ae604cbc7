#pragma once

#include <functional>

#include "core/object/CObject.h"

namespace tavo {

// An object that runs one function on request and another in its destructor.
class CProbe : public CObject {
public:
    explicit CProbe(std::function<void()> onDestroy = {}) : onDestroy(std::move(onDestroy)) {}

    ~CProbe() override {
        if (onDestroy)
            onDestroy();
    }

    void run() { onRun(); }

    std::function<void()> onRun;
    std::function<void()> onDestroy;
};

// A probe that adds one to `deaths` when it is destroyed.
template <class Counter>
P<CProbe> createCountedProbe(Counter& deaths) {
    return createObject<CProbe>([&deaths] { ++deaths; });
}

} // namespace tavo
