#include <gtest/gtest.h>

#include "core/object/Cast.h"
#include "data/collections/CArray.h"
#include "data/collections/CConstArray.h"

// A host built elsewhere reaches arrays through declarations of its own, made from the tables of their slots: the
// bucket's, then the array's own, whose count is a slot of its own beside the bucket's. Each operation, called through
// such a declaration on a real array, must do what its name says.
namespace tavo {

// Outside the anonymous namespace: there the compiler would know that no class derives from these, and take calls
// through them for unreachable.
namespace foreign {

class IBucket : public virtual IBase {
public:
    virtual void add(IBase* element) = 0;
    virtual void addAll(IEnum* elements) = 0;
    virtual bool remove(const IBase* element) = 0;
    virtual void removeAll(IEnum* elements) = 0;
    virtual void clear() = 0;
    virtual int getCount() const = 0;
    virtual bool contains(const IBase* element) const = 0;
    virtual P<IEnum> getEnum() const = 0;
    virtual P<IConstEnum> getConstEnum() const = 0;
    virtual bool isEmpty() const = 0;
    virtual void removeAllElements() = 0;
    virtual void compact() = 0;
};

class IArray : public virtual IBucket {
public:
    virtual void addArray(const tavo::IArray* other) = 0;
    virtual void insert(int index, IBase* element) = 0;
    virtual void insertAll(int index, IEnum* elements) = 0;
    virtual void insertArray(int index, const tavo::IArray* other) = 0;
    virtual void insertBefore(const IBase* reference, IBase* element) = 0;
    virtual void insertAllBefore(const IBase* reference, IEnum* elements) = 0;
    virtual void insertArrayBefore(const IBase* reference, const tavo::IArray* other) = 0;
    virtual void removeAt(int index) = 0;
    virtual void removeArray(const tavo::IArray* other) = 0;
    virtual void insertOrMove(int index, IBase* element) = 0;
    virtual void move(int to, int from) = 0;
    virtual int indexOf(const IBase* element) const = 0;
    virtual int indexOfFrom(int start, const IBase* element) const = 0;
    virtual void setSize(int count) = 0;
    using IBucket::getCount;
    virtual int getCount() = 0;
    virtual IBase* getAt(int index) const = 0;
    virtual void setAt(int index, IBase* element) = 0;
    virtual P<IEnum> getReverseEnum() const = 0;
    virtual P<IConstEnum> getReverseConstEnum() const = 0;
    virtual const IBase* getConstAt(int index) const = 0;
    virtual void sortWithComparator(TComparator<IBase> comparator, void* userData) = 0;
    virtual void sort(bool ascending) = 0;
};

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

class IConstArray : public virtual IConstBucket {
public:
    virtual void insert(int index, const IBase* element) = 0;
    virtual void insertAll(int index, IConstEnum* elements) = 0;
    virtual void insertConstArray(int index, const tavo::IConstArray* other) = 0;
    virtual void insertArray(int index, const tavo::IArray* other) = 0;
    virtual void insertBefore(const IBase* reference, const IBase* element) = 0;
    virtual void insertAllBefore(const IBase* reference, IConstEnum* elements) = 0;
    virtual void insertConstArrayBefore(const IBase* reference, const tavo::IConstArray* other) = 0;
    virtual void insertArrayBefore(const IBase* reference, const tavo::IArray* other) = 0;
    virtual void removeAt(int index) = 0;
    virtual void insertOrMove(int index, const IBase* element) = 0;
    virtual void move(int to, int from) = 0;
    virtual int indexOf(const IBase* element) const = 0;
    virtual int indexOfFrom(int start, const IBase* element) const = 0;
    virtual void setSize(int count) = 0;
    using IConstBucket::getCount;
    virtual int getCount() = 0;
    virtual const IBase* getAt(int index) const = 0;
    virtual void setAt(int index, const IBase* element) = 0;
    virtual const IBase* getConstAt(int index) const = 0;
    virtual void sortWithComparator(TComparator<const IBase> comparator, void* userData) = 0;
    virtual void sort(bool ascending) = 0;
};

} // namespace foreign

namespace {

std::string textOf(const IBase* element) {
    return String(cast<IString>(element)).toStdString();
}

// One letter for each element, '_' for null.
std::string lettersOf(IConstEnum& elements) {
    std::string letters;
    while (elements.hasMoreElements()) {
        const PC<IBase> element = elements.nextConstElement();
        letters += element ? textOf(element.get()) : "_";
    }
    return letters;
}

template <class Array>
std::string spell(const Array& array) {
    return lettersOf(*array.getConstEnum());
}

class ArraySlotsTest : public testing::Test {
protected:
    const String a = "a", b = "b", c = "c", d = "d", e = "e", f = "f";
};

int descending(const IBase* left, const IBase* right) {
    return textOf(right).compare(textOf(left));
}

TEST_F(ArraySlotsTest, EveryOperationOfAnArrayStandsWhereTheTableHasIt) {
    const P<tavo::IArray> real = createEmptyArray();
    foreign::IArray& seen = *reinterpret_cast<foreign::IArray*>(real.get());
    const P<tavo::IArray> other = createEmptyArray();
    other->add(d.get());
    other->add(e.get());

    seen.add(a.get());
    seen.insert(0, b.get());
    seen.insert(IArray::kEnd, c.get());
    EXPECT_EQ(spell(*real), "bac");
    seen.addArray(other.get());
    seen.insertArray(1, other.get());
    EXPECT_EQ(spell(*real), "bdeacde");
    seen.removeArray(other.get());
    seen.removeAt(4);
    EXPECT_EQ(spell(*real), "bacd");
    seen.insertBefore(a.get(), e.get());
    seen.move(0, 4);
    EXPECT_EQ(spell(*real), "dbeac");
    seen.insertOrMove(IArray::kEnd, d.get());
    EXPECT_EQ(spell(*real), "beacd");
    EXPECT_EQ(seen.indexOf(c.get()), 3);
    EXPECT_EQ(seen.indexOfFrom(4, c.get()), IArray::kNotFound);
    seen.setSize(6);
    EXPECT_EQ(seen.getCount(), 6);
    EXPECT_EQ(static_cast<const foreign::IBucket&>(seen).getCount(), 6);
    EXPECT_EQ(seen.getAt(1), e.get());
    seen.setAt(5, f.get());
    EXPECT_EQ(seen.getConstAt(0), b.get());
    EXPECT_EQ(lettersOf(*seen.getReverseEnum()), "fdcaeb");
    EXPECT_EQ(lettersOf(*seen.getReverseConstEnum()), "fdcaeb");
    seen.sort(true);
    EXPECT_EQ(spell(*real), "abcdef");
    seen.sortWithComparator(
        [](const P<IBase>* left, const P<IBase>* right, void*) { return descending(left->get(), right->get()); },
        nullptr);
    EXPECT_EQ(spell(*real), "fedcba");

    seen.insertAll(0, other->getEnum().get());
    seen.insertAllBefore(a.get(), other->getEnum().get());
    seen.insertArrayBefore(f.get(), other.get());
    EXPECT_EQ(spell(*real), "dedefedcbdea");
    EXPECT_TRUE(seen.remove(d.get()));
    seen.removeAll(other->getEnum().get());
    EXPECT_EQ(spell(*real), "efedcbdea");
    EXPECT_TRUE(seen.contains(f.get()));
    EXPECT_EQ(lettersOf(*seen.getEnum()), "efedcbdea");
    EXPECT_EQ(lettersOf(*seen.getConstEnum()), "efedcbdea");
    EXPECT_FALSE(seen.isEmpty());
    seen.clear();
    EXPECT_TRUE(real->isEmpty());
    seen.addAll(other->getEnum().get());
    seen.compact();
    EXPECT_EQ(spell(*real), "de");
    seen.removeAllElements();
    EXPECT_EQ(real->getCount(), 0);
}

TEST_F(ArraySlotsTest, EveryOperationOfAConstArrayStandsWhereTheTableHasIt) {
    const P<tavo::IConstArray> real = createEmptyConstArray();
    foreign::IConstArray& seen = *reinterpret_cast<foreign::IConstArray*>(real.get());
    const P<tavo::IConstArray> constOther = createEmptyConstArray();
    constOther->add(d.get());
    constOther->add(e.get());
    const P<tavo::IArray> other = createEmptyArray();
    other->add(f.get());

    seen.add(a.get());
    seen.insert(0, b.get());
    seen.insertConstArray(1, constOther.get());
    seen.insertArray(IArray::kEnd, other.get());
    EXPECT_EQ(spell(*real), "bdeaf");
    seen.insertBefore(a.get(), c.get());
    seen.insertConstArrayBefore(f.get(), constOther.get());
    seen.insertArrayBefore(b.get(), other.get());
    EXPECT_EQ(spell(*real), "fbdecadef");
    seen.removeAt(0);
    seen.insertAll(0, constOther->getConstEnum().get());
    seen.insertAllBefore(c.get(), constOther->getConstEnum().get());
    EXPECT_EQ(spell(*real), "debdedecadef");
    seen.move(0, 11);
    seen.insertOrMove(1, a.get());
    EXPECT_EQ(spell(*real), "fadebdedecde");
    EXPECT_EQ(seen.indexOf(c.get()), 9);
    EXPECT_EQ(seen.indexOfFrom(10, c.get()), IArray::kNotFound);
    seen.setSize(14);
    EXPECT_EQ(seen.getCount(), 14);
    EXPECT_EQ(static_cast<const foreign::IConstBucket&>(seen).getCount(), 14);
    EXPECT_EQ(seen.getAt(1), a.get());
    seen.setAt(12, f.get());
    seen.setAt(13, b.get());
    EXPECT_EQ(seen.getConstAt(13), b.get());
    seen.sort(false);
    EXPECT_EQ(spell(*real), "ffeeeeddddcbba");
    seen.sortWithComparator(
        [](const PC<IBase>* left, const PC<IBase>* right, void*) { return -descending(left->get(), right->get()); },
        nullptr);
    EXPECT_EQ(spell(*real), "abbcddddeeeeff");

    EXPECT_TRUE(seen.remove(a.get()));
    seen.removeAll(constOther->getConstEnum().get());
    EXPECT_EQ(spell(*real), "bbcdddeeeff");
    EXPECT_TRUE(seen.contains(c.get()));
    EXPECT_EQ(lettersOf(*seen.getConstEnum()), "bbcdddeeeff");
    EXPECT_FALSE(seen.isEmpty());
    seen.clear();
    seen.addAll(constOther->getConstEnum().get());
    seen.compact();
    EXPECT_EQ(spell(*real), "de");
    seen.removeAllElements();
    EXPECT_TRUE(real->isEmpty());
}

} // namespace
} // namespace tavo
