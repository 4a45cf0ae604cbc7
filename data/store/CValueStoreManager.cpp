/*
 * Opens value stores by URI, by passing the request on to a list of factories. The shared manager
 * is filled with the registry, XML and JSON factories when it is made.
 */
#include "data/store/CValueStoreManager.h"

#include "core/error/Errors.h"
#include "core/object/CGlobalObjFactory.h"
#include "data/store/CJsonValueStore.h"
#include "data/store/CXmlValueStore.h"

namespace tavo {

P<IValueStore> CValueStoreManager::createValueStore(const IURI* uri, int mode) {
    // Refused here, so the factories below are not asked about a null URI.
    if (!uri)
        throw CInvalidArgError("uri", "createValueStore", this);
    return factories_.firstAnswer([&](IValueStoreFactory& factory) { return factory.createValueStore(uri, mode); });
}

void CValueStoreManager::addFactory(IValueStoreFactory* factory) {
    factories_.add(factory, this);
}

void CValueStoreManager::removeFactory(IValueStoreFactory* factory) {
    factories_.remove(factory);
}

P<IValueStoreManager> createValueStoreManager() {
    P<IValueStoreManager> manager = createObject<CValueStoreManager>();
    // The XML and JSON factories take different file extensions, so their order between themselves
    // does not matter.
    manager->addFactory(createRegistryValueStoreFactory().get());
    manager->addFactory(createObject<CXmlValueStoreFactory>().get());
    manager->addFactory(createObject<CJsonValueStoreFactory>().get());
    return manager;
}

P<IValueStoreManager>& getValueStoreManager() {
    return getSingleton<createValueStoreManager>();
}

} // namespace tavo
