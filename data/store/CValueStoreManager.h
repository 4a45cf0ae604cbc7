#pragma once

#include <vector>

#include "core/object/CObject.h"
#include "core/thread/IMutex.h"
#include "data/store/IValueStore.h"

namespace tavo {

// A value-store manager that starts without factories.
class CValueStoreManager : public CObject, public virtual IValueStoreManager {
public:
    P<IValueStore> createValueStore(const IURI* uri, int mode) override;
    void addFactory(IValueStoreFactory* factory) override;
    void removeFactory(IValueStoreFactory* factory) override;

private:
    using Factories = std::vector<P<IValueStoreFactory>>;

    Factories::iterator find(const IValueStoreFactory* factory);

    const P<IMutex> mutex_ = createMutex();
    Factories factories_;
};

} // namespace tavo
