#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <span>

#include "core/error/Win32Error.h"
#include "core/object/CObject.h"
#include "core/thread/IMutex.h"
#include "core/thread/KernelHandle.h"
#include "data/stream/IStreamManager.h"
#include "data/uri/IURI.h"

namespace tavo::win32 {

enum class DiskAccess : int32_t { None, Read, Write, ReadWrite };

// A "file" URI, or one without a scheme.
bool isDiskURI(const IURI* uri);

// What a stream opened on the URI throws for the Windows error: CFileAccessDeniedError, CFileNotFoundError or CError.
[[noreturn]] void raiseDiskError(DWORD code, const IURI* uri);

// Calls `writeSome`, which returns how many bytes it took, until all are written.
void writeAll(std::span<const std::byte> bytes, std::invocable<std::span<const std::byte>> auto writeSome) {
    while (!bytes.empty()) {
        const size_t written = writeSome(bytes);
        if (written == 0)
            raiseWin32Error(ERROR_WRITE_FAULT);
        bytes = bytes.subspan(written);
    }
}

// One open file, unbuffered: a read, a write, a seek or a query is one system call. Threads may share it, but only
// single operations are atomic. It may be a member of another object.
//
// Unlike other streams it can be positioned past its end, where a write extends the file; it skips backwards for a
// negative count; and once closed it tells neither position nor size. What Windows refuses throws CError.
class CDiskIOStream final : public CObject,
                            public virtual ISeekableIOStream,
                            public virtual ISeekableInStream,
                            public virtual ISeekableOutStream,
                            public virtual ISeekableStream {
public:
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() const = 0;
    };

    // Throws CFileNotFoundError, CFileAccessDeniedError, or CError, as for a file that another opener does not share.
    CDiskIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, DiskAccess access, bool deleteOnClose);
    // Takes over a file that is open already, which getURI() names as `uri`.
    CDiskIOStream(const IURI* uri, KernelHandle file);

    int64_t getPosition() const override;
    int64_t getSize() const override;
    bool isClosed() const override { return closed_; }
    void close() override;
    P<IURI> getURI() const override { return uri_; }

    int readFully(void* buffer, int count) override;
    int read(void* buffer, int count) override;
    int readBytes(void* buffer, int count) override { return read(buffer, count); }
    // Moves by `count` even past the end.
    int skipFully(int count) override;
    // Never ends past the end: from there it moves back, and returns a negative count.
    int skip(int count) override;
    int skipBytes(int count) override { return skip(count); }
    bool isEOF() const override;

    void write(const void* data, int count) override;
    int writeBytes(const void* data, int count) override;
    // Waits until the data is on the disk.
    void flush() override;

    P<IStreamMarker> createMarker() override;
    void resetToMarker(const IStreamMarker* marker) override;
    void setPosition(int64_t position) override { seek(position, FILE_BEGIN); }
    void seekFromEnd(int64_t delta) override { seek(delta, FILE_END); }
    void seekRelative(int64_t delta) override { seek(delta, FILE_CURRENT); }

private:
    class CMarker;

    // The caller holds the mutex.
    HANDLE getOpenHandle() const;
    // Returns the new position.
    int64_t seek(int64_t distance, DWORD origin) const;

    const P<IURI> uri_;
    const P<IMutex> mutex_ = createMutex();
    KernelHandle handle_;
    // Lets isClosed answer while another thread waits for the disk.
    std::atomic<bool> closed_ = false;
};

} // namespace tavo::win32
