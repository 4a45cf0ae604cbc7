#pragma once

#include <atomic>
#include <vector>

#include "core/object/CObject.h"
#include "core/thread/IMutex.h"
#include "data/memory/IMemoryManager.h"

namespace tavo {

class CCachedMemoryBlock;

// Pools blocks by powers of two: size class c serves the sizes from 2^c to just below 2^(c+1), and that is its blocks'
// capacity. A size that no class serves, such as 0, gets a plain block. The pool has no limit; only purge shrinks it.
class CMemoryManager : public CObject, public virtual IMemoryManager {
public:
    // The capacity of a further class would not fit an int, so a larger count means this one.
    static constexpr int kMaxClassCount = 30;

    explicit CMemoryManager(int classCount);
    ~CMemoryManager() override;

    P<IMemoryBlock> getMemoryBlock(int size) override;
    void purge() override;
    uint32_t getCachedBytes() const override { return cachedBytes_; }

private:
    friend CCachedMemoryBlock;

    struct FreeList {
        P<IMutex> mutex = createMutex();
        CCachedMemoryBlock* head = nullptr;
    };

    // Null when the class has no block. The block's reference count is 0.
    CCachedMemoryBlock* takeBlock(int sizeClass);
    void returnBlock(CCachedMemoryBlock* block) noexcept;

    std::vector<FreeList> freeLists_;
    std::atomic<uint32_t> cachedBytes_ = 0;
};

} // namespace tavo
