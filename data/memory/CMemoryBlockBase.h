#pragma once

#include "core/object/CObject.h"
#include "data/memory/IMemoryBlock.h"

namespace tavo {

// All that a memory block does with its bytes. A subclass decides where they come from: every growth goes through its
// setCapacity.
class CMemoryBlockBase : public CObject, public virtual IMemoryBlock {
public:
    void reserve(int capacity) override;
    int getCapacity() const override { return capacity_; }
    void setSize(int size) override;
    int getSize() const override { return size_; }
    void fill(uint8_t value) override;
    void* getData() override { return data_; }
    const void* getConstData() const override { return data_; }
    void assign(const void* data, int count) override;
    int compare(const IMemoryBlock* other) const override;
    bool startsWith(const IMemoryBlock* other) const override;
    void remove(int position, int count) override;
    void appendBlock(const IMemoryBlock* other) override;
    void append(const void* data, int count) override;

    void serialize(IDataOutStream* out) const override;
    bool deserialize(IDataInStream* in) override;

protected:
    uint8_t* data_ = nullptr;
    int capacity_ = 0;
    int size_ = 0;

private:
    void replaceTail(int position, const void* data, int count);
};

} // namespace tavo
