#pragma once

#include <cstdint>

#include "core/object/P.h"

namespace tavo {

// An event that stays set, for every waiter, until it is reset.
class ISignal : public virtual IBase {
public:
    static constexpr int64_t kForever = -1;

    virtual void set() = 0;
    virtual void reset() = 0;
    virtual bool isSet() const = 0;
    // True when the signal was set within the time.
    virtual bool wait(int64_t milliseconds) const = 0;
};

class ISignalFactory : public virtual IBase {
public:
    // The new signal is not set.
    virtual P<ISignal> createSignal() = 0;
};

P<ISignalFactory> createSignalFactory();
P<ISignalFactory>& getSignalFactory();

} // namespace tavo
