#pragma once

#include <memory>

#include "data/memory/CMemoryBlockBase.h"

namespace tavo {

class CMemoryManager;

// The block that a CMemoryManager hands out. Its last release returns it to the pool, which neither allocates nor
// throws. It grows by trading buffers with a block of a larger size class; beyond the manager's largest class that
// throws CCastError.
class CCachedMemoryBlock final : public CMemoryBlockBase {
public:
    ~CCachedMemoryBlock() override;

    void release() const noexcept override;
    void setCapacity(int capacity) override;
    void makeOwned() override {}

private:
    friend CMemoryManager;

    explicit CCachedMemoryBlock(int sizeClass);
    void tradeBuffers(CCachedMemoryBlock& larger) noexcept;

    std::unique_ptr<uint8_t[]> buffer_;
    int sizeClass_;
    // Null while in the pool, so that the pool does not keep itself alive.
    P<CMemoryManager> manager_;
    CCachedMemoryBlock* nextFree_ = nullptr;
};

} // namespace tavo
