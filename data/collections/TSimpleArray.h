#pragma once

#include <vector>

#include "core/error/Errors.h"
#include "data/collections/IEnum.h"

namespace tavo {

// The elements of an array. It is counted apart from the array so that enumerations can keep it alive.
template <class Element>
struct TSimpleArray : CObject {
    int getCount() const { return static_cast<int>(items.size()); }

    std::vector<P<Element>> items;
};

enum class Direction { Forward, Reverse };

// Walks the storage as it is at each step, so the array may change meanwhile.
template <class Element>
class TArrayEnum : public CObject, public virtual IConstEnum {
public:
    TArrayEnum(PC<TSimpleArray<Element>> storage, Direction direction)
        : storage_(std::move(storage)), direction_(direction), index_(getFirstIndex()) {}

    bool hasMoreElements() const override { return index_ >= 0 && index_ < storage_->getCount(); }
    int getCount() const override { return storage_->getCount(); }
    PC<IBase> nextConstElement() override { return next(); }
    void reset() override { index_ = getFirstIndex(); }

protected:
    P<Element> next() {
        if (!hasMoreElements())
            throw CEndOfEnumError(this);
        return storage_->items[direction_ == Direction::Forward ? index_++ : index_--];
    }

private:
    int getFirstIndex() const { return direction_ == Direction::Forward ? 0 : storage_->getCount() - 1; }

    PC<TSimpleArray<Element>> storage_;
    Direction direction_;
    int index_;
};

} // namespace tavo
