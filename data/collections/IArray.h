#pragma once

#include "data/collections/IBucket.h"

namespace tavo {

// Negative, zero or positive as `left` sorts before, with or after `right`. It must not change the array.
template <class Element>
using TComparator = int (*)(const P<Element>* left, const P<Element>* right, void* userData);

// A bucket whose elements have indices.
//
// An index out of range, or a null source, throws CInvalidArgError and changes nothing. The source of an operation
// may be the array itself. The operations that end in Before append when the reference element is absent.
class IArray : public virtual IBucket {
public:
    // As the place of an insertion or a move.
    static constexpr int kEnd = -1;
    static constexpr int kNotFound = -1;

    virtual void addArray(const IArray* other) = 0;
    virtual void insert(int index, IBase* element) = 0;
    virtual void insertAll(int index, IEnum* elements) = 0;
    virtual void insertArray(int index, const IArray* other) = 0;
    virtual void insertBefore(const IBase* reference, IBase* element) = 0;
    virtual void insertAllBefore(const IBase* reference, IEnum* elements) = 0;
    virtual void insertArrayBefore(const IBase* reference, const IArray* other) = 0;
    virtual void removeAt(int index) = 0;
    virtual void removeArray(const IArray* other) = 0;
    // Moves the element's first occurrence when it has one.
    virtual void insertOrMove(int index, IBase* element) = 0;
    // Puts the element at `from` in front of the one that stands at `to` before the call.
    virtual void move(int to, int from) = 0;
    virtual int indexOf(const IBase* element) const = 0;
    virtual int indexOfFrom(int start, const IBase* element) const = 0;
    // New elements are null.
    virtual void setSize(int count) = 0;
    // A slot of the array's own beside the bucket's, which hosts reach in this place: the same count. (Being
    // non-const is what makes it a function of its own rather than the bucket's.)
    using IBucket::getCount;
    virtual int getCount() = 0;
    virtual IBase* getAt(int index) const = 0;
    virtual void setAt(int index, IBase* element) = 0;
    virtual P<IEnum> getReverseEnum() const = 0;
    virtual P<IConstEnum> getReverseConstEnum() const = 0;
    virtual const IBase* getConstAt(int index) const = 0;
    // Sorting is not stable. When a comparison throws, the array keeps its elements in some order.
    virtual void sortWithComparator(TComparator<IBase> comparator, void* userData) = 0;
    // By IComparable, with null as the least; an element without it throws CCastError.
    virtual void sort(bool ascending) = 0;
};

// An IArray of objects that the receiver must not change.
class IConstArray : public virtual IConstBucket {
public:
    virtual void insert(int index, const IBase* element) = 0;
    virtual void insertAll(int index, IConstEnum* elements) = 0;
    virtual void insertConstArray(int index, const IConstArray* other) = 0;
    virtual void insertArray(int index, const IArray* other) = 0;
    virtual void insertBefore(const IBase* reference, const IBase* element) = 0;
    virtual void insertAllBefore(const IBase* reference, IConstEnum* elements) = 0;
    virtual void insertConstArrayBefore(const IBase* reference, const IConstArray* other) = 0;
    virtual void insertArrayBefore(const IBase* reference, const IArray* other) = 0;
    virtual void removeAt(int index) = 0;
    virtual void insertOrMove(int index, const IBase* element) = 0;
    virtual void move(int to, int from) = 0;
    virtual int indexOf(const IBase* element) const = 0;
    virtual int indexOfFrom(int start, const IBase* element) const = 0;
    virtual void setSize(int count) = 0;
    // As IArray's: a slot of its own, with the bucket's count.
    using IConstBucket::getCount;
    virtual int getCount() = 0;
    virtual const IBase* getAt(int index) const = 0;
    virtual void setAt(int index, const IBase* element) = 0;
    virtual const IBase* getConstAt(int index) const = 0;
    virtual void sortWithComparator(TComparator<const IBase> comparator, void* userData) = 0;
    virtual void sort(bool ascending) = 0;
};

P<IArray> createEmptyArray();
P<IConstArray> createEmptyConstArray();

inline P<IEnum> getBucketEnum(const P<IArray>& array) {
    return array->getEnum();
}

inline P<IConstEnum> getBucketConstEnum(const P<IArray>& array) {
    return array->getConstEnum();
}

} // namespace tavo
