#pragma once

#include "data/stream/CStreamFactoryBase.h"

namespace tavo::win32 {

// Opens disk streams for "file" URIs and those without a scheme. A missing file throws, from the try forms too.
// Stateless, and so safe on any thread.
class CDiskStreamFactory : public CStreamFactoryBase {
public:
    P<ISeekableInStream> tryOpenSeekableInStream(const IURI* uri, ShareMode shareMode) override;
    P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                   bool deleteOnClose) override;
    P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                 bool deleteOnClose) override;
};

} // namespace tavo::win32
