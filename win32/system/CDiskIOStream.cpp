#include "win32/system/CDiskIOStream.h"

#include <algorithm>

#include "core/error/ByteCount.h"
#include "core/object/Cast.h"
#include "data/stream/StreamErrors.h"
#include "data/uri/IPathes.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

void check(BOOL succeeded) {
    if (!succeeded)
        raiseLastError();
}

DWORD toSharing(ShareMode mode) {
    switch (mode) {
    case ShareMode::None:
        return 0;
    case ShareMode::Read:
        return FILE_SHARE_READ;
    case ShareMode::ReadWrite:
        return FILE_SHARE_READ | FILE_SHARE_WRITE | (isWindowsVersionAtLeast(5, 0, -1, -1) ? FILE_SHARE_DELETE : 0);
    }
    throw CInvalidArgError();
}

DWORD toDisposition(OpenMode mode) {
    switch (mode) {
    case OpenMode::OpenExisting:
        return OPEN_EXISTING;
    case OpenMode::CreateAlways:
        return CREATE_ALWAYS;
    case OpenMode::OpenAlways:
        return OPEN_ALWAYS;
    }
    throw CInvalidArgError();
}

DWORD toRights(DiskAccess access) {
    const auto has = [&](DiskAccess bit) { return (static_cast<int32_t>(access) & static_cast<int32_t>(bit)) != 0; };
    return (has(DiskAccess::Read) ? GENERIC_READ : 0) | (has(DiskAccess::Write) ? GENERIC_WRITE : 0);
}

KernelHandle openFile(const IURI* uri, ShareMode shareMode, OpenMode openMode, DiskAccess access, bool deleteOnClose) {
    if (!isDiskURI(uri) || !uri->hasPath())
        throw CFileNotFoundError(uri);
    const DWORD sharing = toSharing(shareMode);
    const DWORD disposition = toDisposition(openMode);
    const DWORD attributes = FILE_ATTRIBUTE_NORMAL | (deleteOnClose ? FILE_FLAG_DELETE_ON_CLOSE : 0);
    const std::wstring path = pathFromURI(uri, true).toWide();

    KernelHandle file(CreateFileW(path.c_str(), toRights(access), sharing, nullptr, disposition, attributes, nullptr));
    if (!file)
        raiseDiskError(GetLastError(), uri);
    return file;
}

} // namespace

void raiseDiskError(DWORD code, const IURI* uri) {
    if (code == ERROR_ACCESS_DENIED)
        throw CFileAccessDeniedError(uri);
    raiseWin32Error(code, nullString, uri);
}

bool isDiskURI(const IURI* uri) {
    return !uri->hasScheme() || uri->isScheme("file");
}

class CDiskIOStream::CMarker : public CObject, public virtual IMarker {
public:
    explicit CMarker(int64_t position) : position_(position) {}

    void reservedSlot0() override {}
    int64_t getPosition() const override { return position_; }

private:
    const int64_t position_;
};

CDiskIOStream::CDiskIOStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, DiskAccess access,
                             bool deleteOnClose)
    : uri_(uri->clone()), handle_(openFile(uri, shareMode, openMode, access, deleteOnClose)) {}

CDiskIOStream::CDiskIOStream(const IURI* uri, KernelHandle file) : uri_(uri->clone()), handle_(std::move(file)) {}

int64_t CDiskIOStream::getPosition() const {
    return seek(0, FILE_CURRENT);
}

int64_t CDiskIOStream::getSize() const {
    const CMutexLock lock(mutex_);
    LARGE_INTEGER size;
    check(GetFileSizeEx(getOpenHandle(), &size));
    return size.QuadPart;
}

void CDiskIOStream::close() {
    const CMutexLock lock(mutex_);
    handle_.reset();
    closed_ = true;
}

int CDiskIOStream::readFully(void* buffer, int count) {
    if (read(buffer, count) != count)
        throw CEndOfStreamError();
    return count;
}

int CDiskIOStream::read(void* buffer, int count) {
    const CMutexLock lock(mutex_);
    const HANDLE file = getOpenHandle();
    requireNotNegative(count, "count", "read");
    DWORD delivered = 0;
    check(ReadFile(file, buffer, static_cast<DWORD>(count), &delivered, nullptr));
    return static_cast<int>(delivered);
}

int CDiskIOStream::skipFully(int count) {
    seekRelative(count);
    return count;
}

int CDiskIOStream::skip(int count) {
    const CMutexLock lock(mutex_);
    const int64_t distance = std::min<int64_t>(count, getSize() - getPosition());
    seekRelative(distance);
    // The way back to the end may be longer than an int can tell.
    return static_cast<int>(std::max<int64_t>(distance, INT32_MIN));
}

bool CDiskIOStream::isEOF() const {
    return getPosition() >= getSize();
}

void CDiskIOStream::write(const void* data, int count) {
    const CMutexLock lock(mutex_);
    const HANDLE file = getOpenHandle();
    requireNotNegative(count, "count", "write");
    writeAll({static_cast<const std::byte*>(data), static_cast<size_t>(count)}, [&](std::span<const std::byte> rest) {
        DWORD written = 0;
        check(WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr));
        return written;
    });
}

int CDiskIOStream::writeBytes(const void* data, int count) {
    write(data, count);
    return count;
}

void CDiskIOStream::flush() {
    const CMutexLock lock(mutex_);
    check(FlushFileBuffers(getOpenHandle()));
}

P<IStreamMarker> CDiskIOStream::createMarker() {
    return createObject<CMarker>(getPosition());
}

void CDiskIOStream::resetToMarker(const IStreamMarker* marker) {
    if (!marker)
        throw CInvalidArgError("marker", "resetToMarker");
    setPosition(castOrThrow<IMarker>(marker)->getPosition());
}

HANDLE CDiskIOStream::getOpenHandle() const {
    if (!handle_)
        throw CStreamClosedError();
    return handle_.get();
}

int64_t CDiskIOStream::seek(int64_t distance, DWORD origin) const {
    const CMutexLock lock(mutex_);
    LARGE_INTEGER position;
    check(SetFilePointerEx(getOpenHandle(), {.QuadPart = distance}, &position, origin));
    return position.QuadPart;
}

} // namespace tavo::win32
