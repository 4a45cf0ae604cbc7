#pragma once

#include <cstdint>

#include "data/stream/Streams.h"

// Opening streams by URI.
namespace tavo {

// What others may do with the data while the stream is open.
enum class ShareMode : int32_t { None, Read, ReadWrite };

// CreateAlways empties data that exists; OpenAlways keeps it.
enum class OpenMode : int32_t { OpenExisting = 1, CreateAlways, OpenAlways };

// Opens the streams of some kind of URI, which is never null. For a URI that the factory does not serve, the try forms
// return null and the others throw CFileNotFoundError. For one that it serves but cannot open, both forms throw.
class IStreamFactory : public virtual IBase {
public:
    virtual P<IInStream> tryOpenInStream(const IURI* uri, ShareMode shareMode) = 0;
    virtual P<IInStream> openInStream(const IURI* uri, ShareMode shareMode) = 0;
    virtual P<IResetableInStream> tryOpenResetableInStream(const IURI* uri, ShareMode shareMode) = 0;
    virtual P<IResetableInStream> openResetableInStream(const IURI* uri, ShareMode shareMode) = 0;
    virtual P<ISeekableInStream> tryOpenSeekableInStream(const IURI* uri, ShareMode shareMode) = 0;
    virtual P<ISeekableInStream> openSeekableInStream(const IURI* uri, ShareMode shareMode) = 0;

    virtual P<IOutStream> tryOpenOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                           bool deleteOnClose) = 0;
    virtual P<IOutStream> openOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                        bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> tryOpenResetableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                             bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> openResetableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                          bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                           bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> openSeekableOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                        bool deleteOnClose) = 0;

    virtual P<IIOStream> tryOpenIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                         bool deleteOnClose) = 0;
    virtual P<IIOStream> openIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> tryOpenResetableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                           bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> openResetableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                        bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                         bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> openSeekableIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode,
                                                      bool deleteOnClose) = 0;
};

// Asks its factories, oldest first, until one returns a stream or throws. Any thread may call it. A factory runs under
// the manager's lock: it may call the manager, but must not wait for another thread that does.
class IStreamManager : public virtual IStreamFactory {
public:
    // Keeps a reference. A factory that is added twice is listed twice.
    virtual void addFactory(IStreamFactory* factory) = 0;
    // Removes the factory's first entry, if it has one.
    virtual void removeFactory(IStreamFactory* factory) = 0;
};

// Defined in win32/system. The manager starts with the factory for "file" URIs and those without a scheme.
P<IStreamManager> createStreamManager();
P<IStreamManager>& getStreamManager();

P<IInStream> openInputStream(const IURI* uri, ShareMode shareMode);
P<IOutStream> openOutputStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, bool deleteOnClose);

} // namespace tavo
