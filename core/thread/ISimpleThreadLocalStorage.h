#pragma once

#include "core/object/P.h"

namespace tavo {

// One pointer for each thread, null until that thread sets it. Takes one of the process's few Windows indices; most
// code wants IThreadLocalStorage instead.
class ISimpleThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(void* value) = 0;
    virtual void* getValue() const = 0;
};

class ISimpleThreadLocalStorageFactory : public virtual IBase {
public:
    // Throws CError when Windows has no index left.
    virtual P<ISimpleThreadLocalStorage> createStorage() = 0;
};

P<ISimpleThreadLocalStorageFactory> createSimpleThreadLocalStorageFactory();
P<ISimpleThreadLocalStorageFactory>& getSimpleThreadLocalStorageFactory();

} // namespace tavo
