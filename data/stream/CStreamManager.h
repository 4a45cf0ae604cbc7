#pragma once

#include "data/collections/TFactoryList.h"
#include "data/stream/CStreamFactoryBase.h"

namespace tavo {

// A stream manager that starts without factories.
class CStreamManager : public CStreamFactoryBase, public virtual IStreamManager {
public:
    P<IInStream> tryOpenInStream(const IURI* uri, ShareMode shareMode) override;
    P<IResetableInStream> tryOpenResetableInStream(const IURI* uri, ShareMode shareMode) override;
    P<ISeekableInStream> tryOpenSeekableInStream(const IURI* uri, ShareMode shareMode) override;
    P<IOutStream> tryOpenOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                   bool deleteOnClose) override;
    P<IResetableOutStream> tryOpenResetableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                     bool deleteOnClose) override;
    P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                   bool deleteOnClose) override;
    P<IIOStream> tryOpenIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, bool deleteOnClose) override;
    P<IResetableIOStream> tryOpenResetableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                   bool deleteOnClose) override;
    P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                 bool deleteOnClose) override;

    void addFactory(IStreamFactory* factory) override;
    void removeFactory(IStreamFactory* factory) override;

private:
    template <class Stream, class... Args>
    P<Stream> askFactories(P<Stream> (IStreamFactory::*tryOpen)(Args...), Args... args);

    TFactoryList<IStreamFactory> factories_;
};

} // namespace tavo
