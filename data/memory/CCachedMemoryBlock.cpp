#include "data/memory/CCachedMemoryBlock.h"

#include <algorithm>

#include "core/error/ByteCount.h"
#include "core/object/Cast.h"
#include "data/memory/CMemoryManager.h"

namespace tavo {

CCachedMemoryBlock::CCachedMemoryBlock(int sizeClass) : sizeClass_(sizeClass) {
    capacity_ = 2 << sizeClass;
    buffer_ = std::make_unique_for_overwrite<uint8_t[]>(capacity_);
    data_ = buffer_.get();
}

CCachedMemoryBlock::~CCachedMemoryBlock() = default;

void CCachedMemoryBlock::release() const noexcept {
    if (!dropReference())
        return;
    // Once in the pool, the block may be taken by another thread or die with the manager: it is not touched again.
    auto* block = const_cast<CCachedMemoryBlock*>(this);
    const P<CMemoryManager> manager = std::move(block->manager_);
    manager->returnBlock(block);
}

void CCachedMemoryBlock::setCapacity(int capacity) {
    requireNotNegative(capacity, "capacity", "IMemoryBlock::setCapacity");
    if (capacity > capacity_) {
        const P<IMemoryBlock> larger = manager_->getMemoryBlock(capacity);
        tradeBuffers(*castOrThrow<CCachedMemoryBlock>(larger.get()));
    }
    size_ = std::min(size_, capacity);
}

void CCachedMemoryBlock::tradeBuffers(CCachedMemoryBlock& larger) noexcept {
    std::copy_n(data_, size_, larger.data_);
    larger.size_ = 0;
    std::swap(buffer_, larger.buffer_);
    std::swap(data_, larger.data_);
    std::swap(capacity_, larger.capacity_);
    std::swap(sizeClass_, larger.sizeClass_);
}

} // namespace tavo
