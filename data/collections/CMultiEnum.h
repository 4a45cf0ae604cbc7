#pragma once

#include <vector>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "data/collections/IEnum.h"

namespace tavo {

// Runs through several enumerations in turn, in the order in which they were added, and passes over the empty ones.
// Its count is the sum of theirs as they were when added, or kUnknownCount when one of them could not tell. reset()
// rewinds every one of them.
//
// The parts are added first: once any enumeration operation has been called, addEnum() throws
// CInvalidObjectStateError. Make it with createObject(); it belongs to one reader.
template <class Part>
class TMultiEnum : public CObject, public virtual Part {
public:
    TMultiEnum(const TMultiEnum&) = delete;
    TMultiEnum& operator=(const TMultiEnum&) = delete;

    // Keeps a reference. A null part, or this enumeration itself, throws CInvalidArgError.
    void addEnum(Part* part) {
        if (locked_)
            throw CInvalidObjectStateError(localize(lockedKey_, lockedText_), this);
        if (!part || part == this)
            throw CInvalidArgError(part ? "enumeration (itself)" : "enumeration (null)", "addEnum", this);
        const int count = part->getCount();
        parts_.emplace_back(part);
        total_ = total_ == IConstEnum::kUnknownCount || count == IConstEnum::kUnknownCount ? IConstEnum::kUnknownCount
                                                                                           : total_ + count;
    }

    bool hasMoreElements() const override { return advance() != nullptr; }

    int getCount() const override {
        locked_ = true;
        return total_;
    }

    void reset() override {
        locked_ = true;
        index_ = 0;
        for (const P<Part>& part : parts_)
            part->reset();
    }

protected:
    TMultiEnum(const char* lockedKey, const char* lockedText) : lockedKey_(lockedKey), lockedText_(lockedText) {}

    // The part that has the next element. Throws CEndOfEnumError when none has.
    Part& nextPart() {
        Part* const part = advance();
        if (!part)
            throw CEndOfEnumError(this);
        return *part;
    }

private:
    Part* advance() const {
        locked_ = true;
        while (index_ < parts_.size() && !parts_[index_]->hasMoreElements())
            ++index_;
        return index_ < parts_.size() ? parts_[index_].get() : nullptr;
    }

    const char* const lockedKey_;
    const char* const lockedText_;
    std::vector<P<Part>> parts_;
    // Of the part that is read, or of the next to look at.
    mutable size_t index_ = 0;
    int total_ = 0;
    mutable bool locked_ = false;
};

// A TMultiEnum of IEnum parts.
class CMultiEnum : public TMultiEnum<IEnum> {
public:
    CMultiEnum();

    PC<IBase> nextConstElement() override;
    P<IBase> nextElement() override;
};

// A TMultiEnum of IConstEnum parts.
class CConstMultiEnum : public TMultiEnum<IConstEnum> {
public:
    CConstMultiEnum();

    PC<IBase> nextConstElement() override;
};

} // namespace tavo
