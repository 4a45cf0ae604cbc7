#pragma once

#include <memory>

#include "data/memory/CMemoryBlockBase.h"

namespace tavo {

// A block on the heap, or over another object's memory. Its capacity is exactly what was asked for.
class CMemoryBlock : public CMemoryBlockBase {
public:
    // Owns a copy of `data`, or uninitialised bytes when that is null.
    explicit CMemoryBlock(int size, const void* data = nullptr);
    // Wraps `data`, which must stay where it is, and keeps `owner` (which may be null) alive for as long as it does.
    CMemoryBlock(int size, void* data, const IBase* owner);

    void setCapacity(int capacity) override;
    void makeOwned() override;

private:
    std::unique_ptr<uint8_t[]> buffer_; // null while wrapping
    PC<IBase> owner_;
};

} // namespace tavo
