#pragma once

#include <cstdint>

#include "data/stream/ISerializable.h"

namespace tavo {

// A growable buffer of bytes, which either owns them or wraps another object's. It takes no lock.
//
// New bytes are never cleared, and whatever changes the capacity moves the data. A negative size or count throws
// CInvalidArgError, a size above INT32_MAX COutOfmemoryException and an exhausted heap std::bad_alloc; the block is
// then unchanged. It is serialized as its size, an int, and its bytes.
class IMemoryBlock : public virtual ISerializable {
public:
    // Cuts the size down to `capacity`. A pooled block may keep more room than was asked for.
    virtual void setCapacity(int capacity) = 0;
    // Never shrinks. Growth, here and below, leaves no room to spare: reserve ahead of many small appends.
    virtual void reserve(int capacity) = 0;
    virtual int getCapacity() const = 0;
    // Shrinking keeps the capacity.
    virtual void setSize(int size) = 0;
    virtual int getSize() const = 0;

    virtual void fill(uint8_t value) = 0;
    // May be null while the capacity is 0.
    virtual void* getData() = 0;
    virtual const void* getConstData() const = 0;
    // `data` may lie in this block, here and in append.
    virtual void assign(const void* data, int count) = 0;

    // The difference of the sizes; for equal sizes -1, 0 or 1 by the unsigned bytes.
    virtual int compare(const IMemoryBlock* other) const = 0;
    virtual bool startsWith(const IMemoryBlock* other) const = 0;

    // A range that leaves the block throws CInvalidArgError.
    virtual void remove(int position, int count) = 0;
    virtual void appendBlock(const IMemoryBlock* other) = 0;
    virtual void append(const void* data, int count) = 0;

    // Replaces wrapped memory by a copy, as fill, remove and every change of capacity also do. Until then, all other
    // writes reach the wrapped memory.
    virtual void makeOwned() = 0;
};

// A block that owns `size` uninitialised bytes and belongs to no pool.
P<IMemoryBlock> makeMemoryBlock(int size);

} // namespace tavo
