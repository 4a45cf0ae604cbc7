#include "data/store/CValueStoreManager.h"

#include <algorithm>

#include "core/error/Errors.h"
#include "core/object/CGlobalObjFactory.h"
#include "data/store/CJsonValueStore.h"
#include "data/store/CXmlValueStore.h"

namespace tavo {

CValueStoreManager::Factories::iterator CValueStoreManager::find(const IValueStoreFactory* factory) {
    return std::ranges::find(factories_, factory, &P<IValueStoreFactory>::get);
}

P<IValueStore> CValueStoreManager::createValueStore(const IURI* uri, int mode) {
    if (!uri)
        throw CInvalidArgError("uri", "createValueStore", this);
    const CMutexLock lock(mutex_);
    // A copy, because a factory may add or remove factories, itself included.
    for (const P<IValueStoreFactory>& factory : Factories(factories_)) {
        if (find(factory.get()) == factories_.end())
            continue;
        if (P<IValueStore> store = factory->createValueStore(uri, mode))
            return store;
    }
    return nullptr;
}

void CValueStoreManager::addFactory(IValueStoreFactory* factory) {
    if (!factory)
        throw CInvalidArgError("factory", "addFactory", this);
    const CMutexLock lock(mutex_);
    factories_.emplace_back(factory);
}

void CValueStoreManager::removeFactory(IValueStoreFactory* factory) {
    const CMutexLock lock(mutex_);
    if (const auto entry = find(factory); entry != factories_.end()) {
        // Released only once the list is whole again: the factory's destructor may call the manager.
        const P<IValueStoreFactory> removed = std::move(*entry);
        factories_.erase(entry);
    }
}

P<IValueStoreManager> createValueStoreManager() {
    P<IValueStoreManager> manager = createObject<CValueStoreManager>();
    manager->addFactory(createRegistryValueStoreFactory().get());
    manager->addFactory(createObject<CXmlValueStoreFactory>().get());
    manager->addFactory(createObject<CJsonValueStoreFactory>().get());
    return manager;
}

P<IValueStoreManager>& getValueStoreManager() {
    return getSingleton<createValueStoreManager>();
}

} // namespace tavo
