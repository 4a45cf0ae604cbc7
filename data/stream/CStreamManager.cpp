#include "data/stream/CStreamManager.h"

#include <algorithm>

#include "core/error/Errors.h"

namespace tavo {

CStreamManager::Factories::iterator CStreamManager::find(const IStreamFactory* factory) {
    return std::ranges::find(factories_, factory, &P<IStreamFactory>::get);
}

template <class Stream, class... Args>
P<Stream> CStreamManager::askFactories(P<Stream> (IStreamFactory::*tryOpen)(Args...), Args... args) {
    const CMutexLock lock(mutex_);
    // A copy, because a factory may add or remove factories, itself included.
    for (const P<IStreamFactory>& factory : Factories(factories_)) {
        if (find(factory.get()) == factories_.end())
            continue;
        if (P<Stream> stream = (factory.get()->*tryOpen)(args...))
            return stream;
    }
    return nullptr;
}

P<IInStream> CStreamManager::tryOpenInStream(const IURI* uri, ShareMode shareMode) {
    return askFactories(&IStreamFactory::tryOpenInStream, uri, shareMode);
}

P<IResetableInStream> CStreamManager::tryOpenResetableInStream(const IURI* uri, ShareMode shareMode) {
    return askFactories(&IStreamFactory::tryOpenResetableInStream, uri, shareMode);
}

P<ISeekableInStream> CStreamManager::tryOpenSeekableInStream(const IURI* uri, ShareMode shareMode) {
    return askFactories(&IStreamFactory::tryOpenSeekableInStream, uri, shareMode);
}

P<IOutStream> CStreamManager::tryOpenOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                               bool deleteOnClose) {
    return askFactories(&IStreamFactory::tryOpenOutStream, uri, shareMode, openMode, deleteOnClose);
}

P<IResetableOutStream> CStreamManager::tryOpenResetableOutStream(const IURI* uri, ShareMode shareMode,
                                                                 OpenMode openMode, bool deleteOnClose) {
    return askFactories(&IStreamFactory::tryOpenResetableOutStream, uri, shareMode, openMode, deleteOnClose);
}

P<ISeekableOutStream> CStreamManager::tryOpenSeekableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                               bool deleteOnClose) {
    return askFactories(&IStreamFactory::tryOpenSeekableOutStream, uri, shareMode, openMode, deleteOnClose);
}

P<IIOStream> CStreamManager::tryOpenIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                             bool deleteOnClose) {
    return askFactories(&IStreamFactory::tryOpenIOStream, uri, shareMode, openMode, deleteOnClose);
}

P<IResetableIOStream> CStreamManager::tryOpenResetableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                               bool deleteOnClose) {
    return askFactories(&IStreamFactory::tryOpenResetableIOStream, uri, shareMode, openMode, deleteOnClose);
}

P<ISeekableIOStream> CStreamManager::tryOpenSeekableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                             bool deleteOnClose) {
    return askFactories(&IStreamFactory::tryOpenSeekableIOStream, uri, shareMode, openMode, deleteOnClose);
}

void CStreamManager::addFactory(IStreamFactory* factory) {
    if (!factory)
        throw CInvalidArgError("factory", "addFactory");
    const CMutexLock lock(mutex_);
    factories_.emplace_back(factory);
}

void CStreamManager::removeFactory(IStreamFactory* factory) {
    const CMutexLock lock(mutex_);
    if (const auto entry = find(factory); entry != factories_.end()) {
        // Released only once the list is whole again: the factory's destructor may call the manager.
        const P<IStreamFactory> removed = std::move(*entry);
        factories_.erase(entry);
    }
}

} // namespace tavo
