/*
 * Checks the array of const elements from createEmptyConstArray(), above all how it is filled from
 * an IArray, from another IConstArray and from an enumeration. The fixture owns four marks, and
 * equal letters in a string stand for the same object. As spell() reads an enumeration to its end,
 * a test that spells one again has to reset it first.
 */
#include <string>

#include "core/object/Cast.h"
#include "data/collections/CConstArray.h"
#include "tests/support/Matchers.h"

namespace tavo {

// A named element of a const array.
struct Mark : CObject {
    explicit Mark(char name) : name(name) {}
    char name;
};

namespace {

class ConstArrayTest : public testing::Test {
protected:
    // Takes 'a' to 'd' only, as the letter becomes an index into marks_ without a check.
    const IBase* mark(char name) { return marks_[name - 'a'].get(); }

    P<IConstArray> constArrayOf(std::string_view names) {
        P<IConstArray> array = createEmptyConstArray();
        for (const char name : names)
            array->add(mark(name));
        return array;
    }

    // IArray takes elements that are not const, so the const is cast away; nothing here changes a
    // mark.
    P<IArray> arrayOf(std::string_view names) {
        P<IArray> array = createEmptyArray();
        for (const char name : names)
            array->add(const_cast<IBase*>(mark(name)));
        return array;
    }

    // Has no sign for null: each element is cast to Mark and read at once.
    static std::string spell(IConstEnum& elements) {
        std::string names;
        while (elements.hasMoreElements())
            names += cast<Mark>(elements.nextConstElement().get())->name;
        return names;
    }

    static std::string spell(const P<IConstArray>& array) { return spell(*array->getConstEnum()); }

private:
    P<Mark> marks_[4] = {createObject<Mark>('a'), createObject<Mark>('b'), createObject<Mark>('c'),
                         createObject<Mark>('d')};
};

TEST_F(ConstArrayTest, TakesTheElementsOfEitherKindOfArray) {
    const P<IConstArray> fromArray = createEmptyConstArray();
    fromArray->insertArray(IArray::kEnd, arrayOf("ab").get());
    EXPECT_EQ(spell(fromArray), "ab");

    const P<IConstArray> fromConstArray = createEmptyConstArray();
    fromConstArray->insertConstArray(IArray::kEnd, constArrayOf("ab").get());
    EXPECT_EQ(spell(fromConstArray), "ab");

    fromConstArray->insertConstArrayBefore(mark('b'), constArrayOf("cd").get());
    EXPECT_EQ(spell(fromConstArray), "acdb");
    fromConstArray->insertArrayBefore(mark('d'), arrayOf("b").get());
    EXPECT_EQ(spell(fromConstArray), "acbdb");

    // The source may be the array itself.
    fromArray->insertConstArray(1, fromArray.get());
    // The old contents go in between a and b: a, then ab, then b.
    EXPECT_EQ(spell(fromArray), "aabb");
    EXPECT_THROW(fromArray->insertConstArray(9, fromConstArray.get()), CInvalidArgError);
    EXPECT_EQ(spell(fromArray), "aabb");
}

TEST_F(ConstArrayTest, AddsAndRemovesWhatAnEnumerationGives) {
    const P<IConstArray> array = constArrayOf("ab");
    array->addAll(constArrayOf("cd")->getConstEnum().get());
    EXPECT_EQ(spell(array), "abcd");
    array->removeAll(constArrayOf("bd")->getConstEnum().get());
    EXPECT_EQ(spell(array), "ac");
}

TEST_F(ConstArrayTest, AnEnumerationCountsTheWholeArrayAndOutlivesIt) {
    P<IConstArray> array = constArrayOf("abc");
    const P<IConstEnum> elements = array->getConstEnum();
    array = nullptr;

    EXPECT_EQ(elements->getCount(), 3);
    EXPECT_EQ(cast<Mark>(elements->nextConstElement().get())->name, 'a');
    // The count is not what remains: one of the three elements is read, and it is still 3.
    EXPECT_EQ(elements->getCount(), 3);
    EXPECT_EQ(spell(*elements), "bc");
    EXPECT_THROW(elements->nextConstElement(), CEndOfEnumError);
    elements->reset();
    EXPECT_EQ(spell(*elements), "abc");
}

} // namespace
} // namespace tavo
