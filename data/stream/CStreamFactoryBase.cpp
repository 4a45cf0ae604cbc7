#include "data/stream/CStreamFactoryBase.h"

#include "data/uri/URIErrors.h"

namespace tavo {
namespace {

template <class Stream>
P<Stream> requireServed(P<Stream> stream, const IURI* uri) {
    if (!stream)
        throw CFileNotFoundError(uri);
    return stream;
}

} // namespace

P<IInStream> CStreamFactoryBase::tryOpenInStream(const IURI* uri, ShareMode shareMode) {
    return tryOpenResetableInStream(uri, shareMode);
}

P<IResetableInStream> CStreamFactoryBase::tryOpenResetableInStream(const IURI* uri, ShareMode shareMode) {
    return tryOpenSeekableInStream(uri, shareMode);
}

P<IOutStream> CStreamFactoryBase::tryOpenOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                   bool deleteOnClose) {
    return tryOpenResetableOutStream(uri, shareMode, openMode, deleteOnClose);
}

P<IResetableOutStream> CStreamFactoryBase::tryOpenResetableOutStream(const IURI* uri, ShareMode shareMode,
                                                                     OpenMode openMode, bool deleteOnClose) {
    return tryOpenSeekableOutStream(uri, shareMode, openMode, deleteOnClose);
}

P<IIOStream> CStreamFactoryBase::tryOpenIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                 bool deleteOnClose) {
    return tryOpenResetableIOStream(uri, shareMode, openMode, deleteOnClose);
}

P<IResetableIOStream> CStreamFactoryBase::tryOpenResetableIOStream(const IURI* uri, ShareMode shareMode,
                                                                   OpenMode openMode, bool deleteOnClose) {
    return tryOpenSeekableIOStream(uri, shareMode, openMode, deleteOnClose);
}

P<IInStream> CStreamFactoryBase::openInStream(const IURI* uri, ShareMode shareMode) {
    return requireServed(tryOpenInStream(uri, shareMode), uri);
}

P<IResetableInStream> CStreamFactoryBase::openResetableInStream(const IURI* uri, ShareMode shareMode) {
    return requireServed(tryOpenResetableInStream(uri, shareMode), uri);
}

P<ISeekableInStream> CStreamFactoryBase::openSeekableInStream(const IURI* uri, ShareMode shareMode) {
    return requireServed(tryOpenSeekableInStream(uri, shareMode), uri);
}

P<IOutStream> CStreamFactoryBase::openOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                bool deleteOnClose) {
    return requireServed(tryOpenOutStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<IResetableOutStream> CStreamFactoryBase::openResetableOutStream(const IURI* uri, ShareMode shareMode,
                                                                  OpenMode openMode, bool deleteOnClose) {
    return requireServed(tryOpenResetableOutStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<ISeekableOutStream> CStreamFactoryBase::openSeekableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                                bool deleteOnClose) {
    return requireServed(tryOpenSeekableOutStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<IIOStream> CStreamFactoryBase::openIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                              bool deleteOnClose) {
    return requireServed(tryOpenIOStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<IResetableIOStream> CStreamFactoryBase::openResetableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                                bool deleteOnClose) {
    return requireServed(tryOpenResetableIOStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<ISeekableIOStream> CStreamFactoryBase::openSeekableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                              bool deleteOnClose) {
    return requireServed(tryOpenSeekableIOStream(uri, shareMode, openMode, deleteOnClose), uri);
}

} // namespace tavo
