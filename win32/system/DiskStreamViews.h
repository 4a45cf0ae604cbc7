/*
 * Forwards each call to one CDiskIOStream that the object holds by value, and so narrows what a
 * caller can reach. The template carries what both directions share: position, size, closing, URI
 * and markers. The two classes at the end add the calls of their own direction and fix the access
 * with which the stream is opened.
 */
#pragma once

#include "win32/system/CDiskIOStream.h"

// Disk streams that only read or only write, and cannot be cast to the other side. See CDiskIOStream for the rest.
namespace tavo::win32 {

// Both bases are virtual, so that a Side which itself inherits ISeekableStream virtually shares
// one copy of it with this class, and the overrides below serve both.
template <class Side>
class TDiskStreamView : public CObject, public virtual Side, public virtual ISeekableStream {
public:
    int64_t getPosition() const override { return stream_.getPosition(); }
    int64_t getSize() const override { return stream_.getSize(); }
    bool isClosed() const override { return stream_.isClosed(); }
    void close() override { stream_.close(); }
    P<IURI> getURI() const override { return stream_.getURI(); }

    // Markers are made and taken back by the same inner stream; the view keeps no position of its
    // own.
    P<IStreamMarker> createMarker() override { return stream_.createMarker(); }
    void resetToMarker(const IStreamMarker* marker) override { stream_.resetToMarker(marker); }
    void setPosition(int64_t position) override { stream_.setPosition(position); }
    void seekFromEnd(int64_t delta) override { stream_.seekFromEnd(delta); }
    void seekRelative(int64_t delta) override { stream_.seekRelative(delta); }

protected:
    TDiskStreamView(const IURI* uri, ShareMode shareMode, OpenMode openMode, DiskAccess access, bool deleteOnClose)
        : stream_(uri, shareMode, openMode, access, deleteOnClose) {}

    // A member and not a base: a dynamic_cast on the view finds only the interfaces of its Side.
    // Protected, so that the derived classes can forward to it.
    CDiskIOStream stream_;
};

class CDiskInStream : public TDiskStreamView<ISeekableInStream> {
public:
    // The open mode and the deletion flag are fixed here, so a caller chooses only the sharing.
    CDiskInStream(const IURI* uri, ShareMode shareMode)
        : TDiskStreamView(uri, shareMode, OpenMode::OpenExisting, DiskAccess::Read, false) {}

    int readFully(void* buffer, int count) override { return stream_.readFully(buffer, count); }
    int read(void* buffer, int count) override { return stream_.read(buffer, count); }
    int readBytes(void* buffer, int count) override { return stream_.readBytes(buffer, count); }
    int skipFully(int count) override { return stream_.skipFully(count); }
    int skip(int count) override { return stream_.skip(count); }
    int skipBytes(int count) override { return stream_.skipBytes(count); }
    bool isEOF() const override { return stream_.isEOF(); }
};

class CDiskOutStream : public TDiskStreamView<ISeekableOutStream> {
public:
    CDiskOutStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, bool deleteOnClose)
        : TDiskStreamView(uri, shareMode, openMode, DiskAccess::Write, deleteOnClose) {}

    void write(const void* data, int count) override { stream_.write(data, count); }
    int writeBytes(const void* data, int count) override { return stream_.writeBytes(data, count); }
    void flush() override { stream_.flush(); }
};

} // namespace tavo::win32
