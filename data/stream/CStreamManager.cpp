#include "data/stream/CStreamManager.h"

namespace tavo {

template <class Stream, class... Args>
P<Stream> CStreamManager::askFactories(P<Stream> (IStreamFactory::*tryOpen)(Args...), Args... args) {
    return factories_.firstAnswer([&](IStreamFactory& factory) { return (factory.*tryOpen)(args...); });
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
    factories_.add(factory, this);
}

void CStreamManager::removeFactory(IStreamFactory* factory) {
    factories_.remove(factory);
}

} // namespace tavo
