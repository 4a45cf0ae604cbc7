/*
 * Keeps a list of value-store factories and passes requests for a store on to them, so
 * addFactory() has to come before the first request.
 */
#pragma once

#include "core/object/CObject.h"
#include "data/collections/TFactoryList.h"
#include "data/store/IValueStore.h"

namespace tavo {

// A value-store manager that starts without factories.
class CValueStoreManager : public CObject, public virtual IValueStoreManager {
public:
    P<IValueStore> createValueStore(const IURI* uri, int mode) override;
    void addFactory(IValueStoreFactory* factory) override;
    void removeFactory(IValueStoreFactory* factory) override;

private:
    TFactoryList<IValueStoreFactory> factories_;
};

} // namespace tavo
