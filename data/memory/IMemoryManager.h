#pragma once

#include <cstdint>

#include "data/memory/IMemoryBlock.h"

namespace tavo {

// A pool of memory blocks, safe on any thread. A block returns to it with its last release, and may outlive every
// other reference to the manager.
class IMemoryManager : public virtual IBase {
public:
    // A block of exactly that size, holding whatever its last user left. Never null.
    virtual P<IMemoryBlock> getMemoryBlock(int size) = 0;
    // Frees the blocks that wait in the pool.
    virtual void purge() = 0;
    // Counts half the capacity of each block that waits in the pool.
    virtual uint32_t getCachedBytes() const = 0;
};

// A new manager that pools every size below 1 GiB.
P<IMemoryManager> newDefaultMemoryManager();

} // namespace tavo
