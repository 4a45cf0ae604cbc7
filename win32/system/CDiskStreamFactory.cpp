#include "win32/system/CDiskStreamFactory.h"

#include "data/stream/CStreamManager.h"
#include "win32/system/DiskStreamViews.h"

namespace tavo::win32 {
namespace {

template <class Stream, class... Modes>
P<Stream> tryOpen(const IURI* uri, Modes... modes) {
    if (!isDiskURI(uri))
        return nullptr;
    return createObject<Stream>(uri, modes...);
}

} // namespace

P<ISeekableInStream> CDiskStreamFactory::tryOpenSeekableInStream(const IURI* uri, ShareMode shareMode) {
    return tryOpen<CDiskInStream>(uri, shareMode);
}

P<ISeekableOutStream> CDiskStreamFactory::tryOpenSeekableOutStream(const IURI* uri, ShareMode shareMode,
                                                                   OpenMode openMode, bool deleteOnClose) {
    return tryOpen<CDiskOutStream>(uri, shareMode, openMode, deleteOnClose);
}

P<ISeekableIOStream> CDiskStreamFactory::tryOpenSeekableIOStream(const IURI* uri, ShareMode shareMode,
                                                                 OpenMode openMode, bool deleteOnClose) {
    return tryOpen<CDiskIOStream>(uri, shareMode, openMode, DiskAccess::ReadWrite, deleteOnClose);
}

} // namespace tavo::win32

namespace tavo {

P<IStreamManager> createStreamManager() {
    P<IStreamManager> manager = createObject<CStreamManager>();
    manager->addFactory(createObject<win32::CDiskStreamFactory>().get());
    return manager;
}

} // namespace tavo
