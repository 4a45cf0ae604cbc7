#include "data/memory/CMemoryBlock.h"

#include <algorithm>

#include "core/error/ByteCount.h"

namespace tavo {

CMemoryBlock::CMemoryBlock(int size, const void* data) {
    if (data)
        assign(data, size);
    else
        setSize(size);
}

CMemoryBlock::CMemoryBlock(int size, void* data, const IBase* owner) : owner_(owner) {
    requireNotNegative(size, "size", "CMemoryBlock::CMemoryBlock");
    data_ = static_cast<uint8_t*>(data);
    capacity_ = size_ = size;
}

void CMemoryBlock::setCapacity(int capacity) {
    requireNotNegative(capacity, "capacity", "IMemoryBlock::setCapacity");
    auto buffer = capacity > 0 ? std::make_unique_for_overwrite<uint8_t[]>(capacity) : nullptr;
    size_ = std::min(size_, capacity);
    std::copy_n(data_, size_, buffer.get());
    buffer_ = std::move(buffer);
    data_ = buffer_.get();
    capacity_ = capacity;
    owner_ = nullptr;
}

void CMemoryBlock::makeOwned() {
    if (!buffer_)
        setCapacity(capacity_);
}

P<IMemoryBlock> makeMemoryBlock(int size) {
    return createObject<CMemoryBlock>(size);
}

} // namespace tavo
