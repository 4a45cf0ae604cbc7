#include "data/stream/CMemoryIOStream.h"

#include <algorithm>
#include <cstring>

#include "core/error/ByteCount.h"
#include "core/object/Cast.h"

namespace tavo {

class CMemoryIOStream::CMarker : public CObject, public virtual IMarker {
public:
    explicit CMarker(int64_t position) : position_(position) {}

    void reservedSlot0() override {}
    int64_t getPosition() const override { return position_; }

private:
    const int64_t position_;
};

CMemoryIOStream::CMemoryIOStream(P<IMemoryBlock> block, const IURI* uri)
    : block_(block ? std::move(block) : makeMemoryBlock(0)), uri_(uri ? uri->clone() : nullptr) {}

void CMemoryIOStream::truncate() {
    const CMutexLock lock(mutex_);
    block_->setSize(0);
    position_ = 0;
}

int64_t CMemoryIOStream::getPosition() const {
    const CMutexLock lock(mutex_);
    return position_;
}

int64_t CMemoryIOStream::getSize() const {
    const CMutexLock lock(mutex_);
    return block_->getSize();
}

bool CMemoryIOStream::isClosed() const {
    const CMutexLock lock(mutex_);
    return closed_;
}

void CMemoryIOStream::close() {
    const CMutexLock lock(mutex_);
    closed_ = true;
}

int CMemoryIOStream::read(void* buffer, int count) {
    const CMutexLock lock(mutex_);
    requireNotNegative(count, "count", "CMemoryIOStream::read");
    const int start = position_;
    const int delivered = CMemoryIOStream::skip(count);
    if (delivered > 0)
        std::memmove(buffer, bytes() + start, delivered);
    return delivered;
}

int CMemoryIOStream::skip(int count) {
    const CMutexLock lock(mutex_);
    requireOpen();
    requireNotNegative(count, "count", "CMemoryIOStream::skip");
    const int skipped = std::clamp(block_->getSize() - position_, 0, count);
    position_ += skipped;
    return skipped;
}

bool CMemoryIOStream::isEOF() const {
    const CMutexLock lock(mutex_);
    return position_ >= block_->getSize();
}

void CMemoryIOStream::write(const void* data, int count) {
    const CMutexLock lock(mutex_);
    requireOpen();
    requireNotNegative(count, "count", "CMemoryIOStream::write");
    if (count == 0)
        return;
    const int size = block_->getSize();
    const int end = toByteCount(int64_t{position_} + count);

    // Growth moves the block's own bytes, so a source among them is found again by its offset.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(bytes());
    makeRoom(end);
    std::memmove(bytes() + position_, offset < static_cast<uintptr_t>(size) ? bytes() + offset : data, count);
    if (position_ > size)
        std::fill(bytes() + size, bytes() + position_, 0);
    block_->setSize(std::max(size, end));
    position_ = end;
}

void CMemoryIOStream::flush() {
    const CMutexLock lock(mutex_);
    requireOpen();
}

P<IStreamMarker> CMemoryIOStream::createMarker() {
    const CMutexLock lock(mutex_);
    requireOpen();
    return createObject<CMarker>(position_);
}

void CMemoryIOStream::resetToMarker(const IStreamMarker* marker) {
    const CMutexLock lock(mutex_);
    requireOpen();
    if (!marker)
        throw CInvalidArgError("marker", "CMemoryIOStream::resetToMarker");
    setPosition(castOrThrow<IMarker>(marker)->getPosition());
}

void CMemoryIOStream::setPosition(int64_t position) {
    const CMutexLock lock(mutex_);
    seek(0, position);
}

void CMemoryIOStream::seekFromEnd(int64_t delta) {
    const CMutexLock lock(mutex_);
    seek(block_->getSize(), delta);
}

void CMemoryIOStream::seekRelative(int64_t delta) {
    const CMutexLock lock(mutex_);
    seek(position_, delta);
}

void CMemoryIOStream::requireOpen() const {
    if (isClosed())
        throw CStreamClosedError();
}

void CMemoryIOStream::seek(int origin, int64_t delta) {
    requireOpen();
    if (delta < -origin || delta > block_->getSize() - origin)
        throw CInvalidArgError();
    position_ = static_cast<int>(origin + delta);
}

void CMemoryIOStream::makeRoom(int end) {
    if (end < block_->getCapacity())
        return;
    const int size = block_->getSize();
    block_->reserve(size <= INT32_MAX / 2 ? std::max(2 * size, end) : end);
}

P<CMemoryIOStream> newMemoryIOStream(P<IMemoryBlock> block) {
    return createObject<CMemoryIOStream>(std::move(block));
}

} // namespace tavo
