#pragma once

#include "data/collections/IEnum.h"

namespace tavo {

// A collection of objects. It holds a reference to each, tells them apart by address, and allows null and repeated
// elements. It takes no lock.
class IBucket : public virtual IBase {
public:
    virtual void add(IBase* element) = 0;
    // Takes as many elements as the enumeration counts, so it must stand at its start unless the count is unknown.
    // When it throws, nothing is added.
    virtual void addAll(IEnum* elements) = 0;
    // Removes the first occurrence; false when there is none.
    virtual bool remove(const IBase* element) = 0;
    virtual void removeAll(IEnum* elements) = 0;
    virtual void clear() = 0;
    virtual int getCount() const = 0;
    virtual bool contains(const IBase* element) const = 0;
    // An enumeration sees later changes, and may outlive the collection.
    virtual P<IEnum> getEnum() const = 0;
    virtual P<IConstEnum> getConstEnum() const = 0;
    virtual bool isEmpty() const = 0;
    // The same as clear().
    virtual void removeAllElements() = 0;
    // Gives back spare memory.
    virtual void compact() = 0;
};

// An IBucket of objects that the receiver must not change.
class IConstBucket : public virtual IBase {
public:
    virtual void add(const IBase* element) = 0;
    virtual void addAll(IConstEnum* elements) = 0;
    virtual bool remove(const IBase* element) = 0;
    virtual void removeAll(IConstEnum* elements) = 0;
    virtual void clear() = 0;
    virtual int getCount() const = 0;
    virtual bool contains(const IBase* element) const = 0;
    virtual P<IConstEnum> getConstEnum() const = 0;
    virtual bool isEmpty() const = 0;
    virtual void removeAllElements() = 0;
    virtual void compact() = 0;
};

} // namespace tavo
