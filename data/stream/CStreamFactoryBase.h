#pragma once

#include "core/object/CObject.h"
#include "data/stream/IStreamManager.h"

namespace tavo {

// The base of stream factories. A throwing form calls its try form, and a try form that of the next more capable kind,
// so a factory whose streams are seekable implements only the three seekable try forms.
class CStreamFactoryBase : public CObject, public virtual IStreamFactory {
public:
    P<IInStream> tryOpenInStream(const IURI* uri, ShareMode shareMode) override;
    P<IResetableInStream> tryOpenResetableInStream(const IURI* uri, ShareMode shareMode) override;
    P<IOutStream> tryOpenOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                   bool deleteOnClose) override;
    P<IResetableOutStream> tryOpenResetableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                     bool deleteOnClose) override;
    P<IIOStream> tryOpenIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, bool deleteOnClose) override;
    P<IResetableIOStream> tryOpenResetableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                   bool deleteOnClose) override;

    P<IInStream> openInStream(const IURI* uri, ShareMode shareMode) override;
    P<IResetableInStream> openResetableInStream(const IURI* uri, ShareMode shareMode) override;
    P<ISeekableInStream> openSeekableInStream(const IURI* uri, ShareMode shareMode) override;
    P<IOutStream> openOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, bool deleteOnClose) override;
    P<IResetableOutStream> openResetableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                  bool deleteOnClose) override;
    P<ISeekableOutStream> openSeekableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                bool deleteOnClose) override;
    P<IIOStream> openIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, bool deleteOnClose) override;
    P<IResetableIOStream> openResetableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                bool deleteOnClose) override;
    P<ISeekableIOStream> openSeekableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                              bool deleteOnClose) override;
};

} // namespace tavo
