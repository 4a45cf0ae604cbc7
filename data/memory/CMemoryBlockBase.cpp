#include "data/memory/CMemoryBlockBase.h"

#include <algorithm>
#include <cstring>

#include "core/error/ByteCount.h"

namespace tavo {
namespace {

// An empty block may have a null pointer, which memcmp must not see.
int compareBytes(const void* left, const void* right, int count) {
    return count > 0 ? std::clamp(std::memcmp(left, right, count), -1, 1) : 0;
}

} // namespace

void CMemoryBlockBase::reserve(int capacity) {
    requireNotNegative(capacity, "capacity", "IMemoryBlock::reserve");
    if (capacity > capacity_)
        setCapacity(capacity);
}

void CMemoryBlockBase::setSize(int size) {
    requireNotNegative(size, "size", "IMemoryBlock::setSize");
    reserve(size);
    size_ = size;
}

void CMemoryBlockBase::fill(uint8_t value) {
    makeOwned();
    std::fill_n(data_, size_, value);
}

void CMemoryBlockBase::assign(const void* data, int count) {
    requireNotNegative(count, "count", "IMemoryBlock::assign");
    replaceTail(0, data, count);
}

int CMemoryBlockBase::compare(const IMemoryBlock* other) const {
    const int sizeDifference = size_ - other->getSize();
    return sizeDifference != 0 ? sizeDifference : compareBytes(data_, other->getConstData(), size_);
}

bool CMemoryBlockBase::startsWith(const IMemoryBlock* other) const {
    const int count = other->getSize();
    return count <= size_ && compareBytes(data_, other->getConstData(), count) == 0;
}

void CMemoryBlockBase::remove(int position, int count) {
    if (position < 0 || count < 0 || count > size_ - position)
        throw CInvalidArgError("position, count", "IMemoryBlock::remove");
    makeOwned();
    replaceTail(position, data_ + position + count, size_ - position - count);
}

void CMemoryBlockBase::appendBlock(const IMemoryBlock* other) {
    append(other->getConstData(), other->getSize());
}

void CMemoryBlockBase::append(const void* data, int count) {
    requireNotNegative(count, "count", "IMemoryBlock::append");
    replaceTail(size_, data, count);
}

void CMemoryBlockBase::serialize(IDataOutStream* out) const {
    out->writeInt(size_);
    out->write(data_, size_);
}

bool CMemoryBlockBase::deserialize(IDataInStream* in) {
    const int size = in->readInt();
    if (size < 0)
        return false;
    setSize(size);
    in->readFully(data_, size);
    return true;
}

void CMemoryBlockBase::replaceTail(int position, const void* data, int count) {
    // Growth moves the block's own bytes, so a source among them is found again by its offset.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(data_);
    const bool isOwnData = offset < static_cast<uintptr_t>(size_);
    setSize(toByteCount(int64_t{position} + count));
    if (count > 0)
        std::memmove(data_ + position, isOwnData ? data_ + offset : data, count);
}

} // namespace tavo
