/*
 * Implements an indexed array over a reference-counted storage block that its enumerations share.
 * Insertions end in insert or insertItems and single removals in removeAt, while at and gapAt turn
 * an index into an iterator and reject a bad one. Bulk operations first read their source into a
 * separate list and only then look up the place, as reading could change the array and leave an
 * iterator dangling.
 */
#pragma once

#include <algorithm>
#include <iterator>
#include <string>

#include "core/object/Cast.h"
#include "data/collections/HeapSort.h"
#include "data/collections/IArray.h"
#include "data/collections/TSimpleArray.h"

namespace tavo {

// The operations that IArray and IConstArray have in common: TArray<IArray, IBase, IEnum> or
// TArray<IConstArray, const IBase, IConstEnum>.
//
// A source is read whole before anything changes, because it may be this array or may throw. An element is released
// only when the array is in order again, because its destructor may use the array.
template <class Interface, class Element, class Enum>
class TArray : public CObject, public virtual Interface {
public:
    TArray() = default;
    TArray(const TArray&) = delete;
    TArray& operator=(const TArray&) = delete;

    int getCount() const override { return storage_->getCount(); }
    int getCount() override { return storage_->getCount(); }
    bool isEmpty() const override { return items().empty(); }
    Element* getAt(int index) const override { return at(index)->get(); }
    const IBase* getConstAt(int index) const override { return getAt(index); }
    void setAt(int index, Element* element) override { *at(index) = element; }
    P<IConstEnum> getConstEnum() const override { return enumerate<TArrayEnum<Element>>(Direction::Forward); }

    bool contains(const IBase* element) const override { return indexOf(element) != IArray::kNotFound; }
    int indexOf(const IBase* element) const override { return indexOfFrom(0, element); }
    // Compares addresses, so null finds a null element. A start at or past the count is no error
    // and finds nothing.
    int indexOfFrom(int start, const IBase* element) const override {
        requireNotNegative("start", start);
        for (int index = start; index < getCount(); ++index) {
            if (items()[index].get() == element)
                return index;
        }
        return IArray::kNotFound;
    }

    void add(Element* element) override { insert(IArray::kEnd, element); }
    void addAll(Enum* elements) override { insertAll(IArray::kEnd, elements); }
    void insert(int index, Element* element) override { items().insert(gapAt(index), P<Element>(element)); }
    void insertAll(int index, Enum* elements) override { insertItems(index, readCounted(elements)); }
    void insertArray(int index, const IArray* other) override { insertItems(index, readArray(other)); }
    // An absent reference appends because kNotFound and kEnd are both -1; the three methods here
    // need the two to stay equal.
    void insertBefore(const IBase* reference, Element* element) override { insert(indexOf(reference), element); }
    void insertAllBefore(const IBase* reference, Enum* elements) override { insertAll(indexOf(reference), elements); }
    void insertArrayBefore(const IBase* reference, const IArray* other) override {
        insertArray(indexOf(reference), other);
    }

    void insertOrMove(int index, Element* element) override {
        if (const int from = indexOf(element); from != IArray::kNotFound)
            move(index, from);
        else
            insert(index, element);
    }

    void move(int to, int from) override {
        const auto source = at(from);
        // The target is a gap in the old numbering. In [a, b, c, d], move(3, 0) rotates the first
        // three slots to give [b, c, a, d], with a in front of d; move(0, 2) gives [c, a, b, d].
        const auto target = gapAt(to);
        if (target <= source)
            std::rotate(target, source, source + 1);
        else
            std::rotate(source, source + 1, target);
    }

    void removeAt(int index) override {
        const auto place = at(index);
        const P<Element> released = std::move(*place);
        items().erase(place);
    }

    bool remove(const IBase* element) override {
        const int index = indexOf(element);
        if (index == IArray::kNotFound)
            return false;
        removeAt(index);
        return true;
    }

    // Each item read takes away one occurrence: [x, y, x] without [x] is [y, x]. Removing while
    // still reading the array's own enumeration would skip elements, since its index moves on as
    // the rest shift down.
    void removeAll(Enum* elements) override { removeItems(readRest(elements)); }
    void clear() override { setSize(0); }
    void removeAllElements() override { clear(); }
    void compact() override { items().shrink_to_fit(); }

    void setSize(int count) override {
        requireNotNegative("count", count);
        // Takes references to the tail, so that resize drops no last one: from 5 elements to 2, it
        // holds those at 2 to 4 until the return. When the array grows, this tail is empty.
        const Items released(items().begin() + std::min(count, getCount()), items().end());
        items().resize(count);
    }

    void sortWithComparator(TComparator<Element> comparator, void* userData) override {
        requireNotNull("comparator", comparator);
        heapSort(std::span(items()),
                 [&](const P<Element>& left, const P<Element>& right) { return comparator(&left, &right, userData); });
    }

    void sort(bool ascending) override {
        heapSort(std::span(items()), [&](const P<Element>& left, const P<Element>& right) {
            const int order = compareElements(left.get(), right.get());
            // Flips the sign without negating, which would overflow for the least int: 5 becomes 0
            // - 1 = -1, and -3 becomes 1. Nulls therefore come last when descending.
            return ascending ? order : (order < 0) - (order > 0);
        });
    }

protected:
    using Items = std::vector<P<Element>>;

    template <class Enumerator>
    P<Enumerator> enumerate(Direction direction) const {
        return createObject<Enumerator>(storage_, direction);
    }

    // Copying first lets the array be its own source: insertArray(1, itself) makes [a, b] into [a,
    // a, b, b].
    template <class Array>
    Items readArray(const Array* array) const {
        requireNotNull("array", array);
        Items result(array->getCount());
        for (int index = 0; P<Element> & item : result)
            item = array->getAt(index++);
        return result;
    }

    void insertItems(int index, const Items& added) { items().insert(gapAt(index), added.begin(), added.end()); }

    void removeItems(const Items& removed) {
        for (const P<Element>& item : removed)
            remove(item.get());
    }

private:
    // Gives mutable access from a const method, because constness stops at the pointer; the
    // iterators below can therefore change the elements.
    Items& items() const { return storage_->items; }

    // With 3 elements, at takes 0 to 2, and gapAt takes 0 to 3 or kEnd. In an empty array at
    // rejects every index, as the highest is then -1.
    auto at(int index) const { return iteratorAt(index, getCount() - 1); }
    auto gapAt(int index) const { return index == IArray::kEnd ? items().end() : iteratorAt(index, getCount()); }
    auto iteratorAt(int index, int highest) const {
        if (index < 0 || index > highest)
            reject("index " + std::to_string(index) + " (the count is " + std::to_string(getCount()) + ")");
        return items().begin() + index;
    }

    static P<IBase> next(IEnum* elements) { return elements->nextElement(); }
    static PC<IBase> next(IConstEnum* elements) { return elements->nextConstElement(); }

    Items readRest(Enum* elements) const {
        requireNotNull("enumeration", elements);
        Items result;
        while (elements->hasMoreElements())
            result.push_back(next(elements));
        return result;
    }

    Items readCounted(Enum* elements) const {
        requireNotNull("enumeration", elements);
        const int count = elements->getCount();
        if (count == IConstEnum::kUnknownCount)
            return readRest(elements);
        Items result;
        // The count includes elements already passed: an enumeration of 3 that has given out 1
        // throws on the third call here, before the array has changed.
        std::generate_n(std::back_inserter(result), count, [&] { return next(elements); });
        return result;
    }

    static int compareElements(const IBase* left, const IBase* right) {
        // Null against null gives 0, null against an object -1, and an object against null 1.
        if (!left || !right)
            return (left != nullptr) - (right != nullptr);
        return castOrThrow<IComparable>(left)->compareTo(right);
    }

    void requireNotNegative(const char* name, int value) const {
        if (value < 0)
            reject(name + (" " + std::to_string(value)));
    }

    void requireNotNull(const char* name, auto pointer) const {
        if (!pointer)
            reject(name + std::string(" (null)"));
    }

    [[noreturn]] void reject(const std::string& argument) const {
        throw CInvalidArgError(String::fromUTF8(argument), {}, nullptr, &typeid(*this));
    }

    // Made with the array and not replaced, so items() needs no null check and older enumerations
    // see later changes.
    P<TSimpleArray<Element>> storage_ = createObject<TSimpleArray<Element>>();
};

} // namespace tavo
