/*
 * Checks the arrays that createEmptyArray() makes and the enumerations over them. Contents are
 * written as strings: the fixture turns a string into an array with one element for each
 * character, and spell() walks an enumeration to turn it back, so most expectations compare two
 * strings. Within a test, the fixture gives the same object for the same letter, which lets calls
 * that find or remove elements by pointer name them by letter. Spelling uses an enumeration up, so
 * it has to be reset before it is spelled again.
 */
#include <functional>
#include <map>
#include <random>

#include "data/collections/CArray.h"
#include "data/collections/Enumerations.h"
#include "tests/support/Matchers.h"

namespace tavo {

// An element that is known by one letter, and can report its death.
struct Letter : CObject {
    explicit Letter(char name) : name(name) {}
    // Runs while the last reference is being dropped, so a test can look at the array at that very
    // moment.
    ~Letter() override { onDestroy(); }

    char name;
    // Starts as a function that does nothing, since calling an empty std::function would throw,
    // here out of a destructor.
    std::function<void()> onDestroy = [] {};
};

// Delivers an array's elements, but claims any count.
struct ClaimingEnum : CObject, virtual IEnum {
    ClaimingEnum(const P<IArray>& array, int count) : source(array->getEnum()), count(count) {}

    bool hasMoreElements() const override { return source->hasMoreElements(); }
    // With -1 the array takes elements until there are no more. A count below the real one cuts
    // the delivery short, and a higher one makes it fail.
    int getCount() const override { return count; }
    PC<IBase> nextConstElement() override { return nextElement(); }
    void reset() override { source->reset(); }
    P<IBase> nextElement() override { return source->nextElement(); }

    P<IEnum> source;
    int count;
};

namespace {

using testing::HasSubstr;

// '_' stands for null.
char nameOf(const IBase* element) {
    return element ? cast<Letter>(element)->name : '_';
}

std::string spell(const P<IConstEnum>& elements) {
    std::string names;
    while (elements->hasMoreElements())
        names += nameOf(elements->nextConstElement().get());
    return names;
}

std::string spell(const P<IArray>& array) {
    return spell(getBucketConstEnum(array));
}

class ArrayTest : public testing::Test {
protected:
    // The letters stay in letters_, so the raw pointer is good for the whole test. A new Letter is
    // made at each call; if the name is there already, the new one is dropped and the first is
    // returned.
    IBase* letter(char name) {
        return name == '_' ? nullptr : letters_.try_emplace(name, createObject<Letter>(name)).first->second.get();
    }

    P<IArray> arrayOf(std::string_view names) {
        P<IArray> array = createEmptyArray();
        for (const char name : names)
            array->add(letter(name));
        return array;
    }

    P<IEnum> enumOf(std::string_view names, int count) { return createObject<ClaimingEnum>(arrayOf(names), count); }

private:
    std::map<char, P<Letter>> letters_;
};

struct Edit {
    const char* before;
    std::function<void(IArray&)> apply;
    const char* after;
};

// An array that is its own source is read as it was before the edit: addAll() from an enumeration
// of AB itself gives ABAB and does not chase the elements it adds.
TEST_F(ArrayTest, Edits) {
    IBase* const x = letter('x');
    const P<IArray> xy = arrayOf("xy");
    // The first argument of move() is the gap to move to, counted before the element is taken out,
    // and the second is the element's index. So move(3, 0) puts the A of ABCD before D, giving
    // BCAD, while move(1, 1) and move(2, 1) name the gaps on either side of B and change nothing.
    // An insertion at -1 goes to the end. remove() takes out the first match only, so removing x
    // and y once each from yAxy leaves Ay.
    const Edit edits[] = {
        {"AB", [&](IArray& a) { a.insert(-1, x); }, "ABx"},
        {"AB", [&](IArray& a) { a.insert(0, x); }, "xAB"},
        {"AB", [&](IArray& a) { a.insert(2, nullptr); }, "AB_"},
        {"AB", [&](IArray& a) { a.setAt(1, x); }, "Ax"},
        {"AB", [&](IArray& a) { a.addArray(xy.get()); }, "ABxy"},
        {"AB", [&](IArray& a) { a.addAll(getBucketEnum(xy).get()); }, "ABxy"},
        {"ABC", [&](IArray& a) { a.insertArray(1, xy.get()); }, "AxyBC"},
        {"ABC", [&](IArray& a) { a.insertAll(1, enumOf("xy", -1).get()); }, "AxyBC"},
        {"ABC", [&](IArray& a) { a.insertAll(1, enumOf("xy", 1).get()); }, "AxBC"},
        {"ABB", [&](IArray& a) { a.insertBefore(letter('B'), x); }, "AxBB"},
        {"AB", [&](IArray& a) { a.insertBefore(letter('Z'), x); }, "ABx"},
        {"AB", [&](IArray& a) { a.insertAllBefore(letter('B'), xy->getReverseEnum().get()); }, "AyxB"},
        {"AB", [&](IArray& a) { a.insertArrayBefore(letter('A'), xy.get()); }, "xyAB"},
        {"ABCD", [&](IArray& a) { a.move(3, 0); }, "BCAD"},
        {"ABCD", [&](IArray& a) { a.move(4, 0); }, "BCDA"},
        {"ABCD", [&](IArray& a) { a.move(0, 3); }, "DABC"},
        {"ABCD", [&](IArray& a) { a.move(1, 1); }, "ABCD"},
        {"ABCD", [&](IArray& a) { a.move(2, 1); }, "ABCD"},
        {"ABC", [&](IArray& a) { a.insertOrMove(-1, letter('A')); }, "BCA"},
        {"ABC", [&](IArray& a) { a.insertOrMove(1, x); }, "AxBC"},
        {"AB", [&](IArray& a) { a.setSize(4); }, "AB__"},
        {"ABC", [&](IArray& a) { a.setSize(1), a.setSize(2), a.compact(); }, "A_"},
        {"ABC", [&](IArray& a) { a.removeAt(1); }, "AC"},
        {"xAx", [&](IArray& a) { EXPECT_TRUE(a.remove(x)); }, "Ax"},
        {"AB", [&](IArray& a) { EXPECT_FALSE(a.remove(x)); }, "AB"},
        {"yAxy", [&](IArray& a) { a.removeArray(xy.get()); }, "Ay"},
        {"yAxy", [&](IArray& a) { a.removeAll(xy->getEnum().get()); }, "Ay"},
        {"AB", [&](IArray& a) { a.removeAllElements(); }, ""},
        // The array as its own source.
        {"ABC", [&](IArray& a) { a.insertArray(1, &a); }, "AABCBC"},
        {"ABC", [&](IArray& a) { a.insertAll(1, a.getEnum().get()); }, "AABCBC"},
        {"AB", [&](IArray& a) { a.addAll(createObject<ClaimingEnum>(&a, -1).get()); }, "ABAB"},
        {"ABC", [&](IArray& a) { a.removeAll(a.getEnum().get()); }, ""},
        {"ABA", [&](IArray& a) { a.removeArray(&a); }, ""},
    };
    for (const Edit& edit : edits) {
        const P<IArray> array = arrayOf(edit.before);
        edit.apply(*array);
        EXPECT_EQ(spell(array), edit.after) << "edit " << &edit - edits;
    }
}

TEST_F(ArrayTest, RefusedEditsChangeNothing) {
    const P<IArray> a = arrayOf("AB");
    // With two elements, 2 is still a gap to insert at or move to, but no longer an index to read,
    // set or remove. As -1 means the end for an insertion, -2 is the first negative position
    // refused there.
    const std::function<void()> refused[] = {
        [&] { a->getAt(-1); },
        [&] { a->getConstAt(2); },
        [&] { a->setAt(2, nullptr); },
        [&] { a->insert(3, nullptr); },
        [&] { a->insertArray(-2, a.get()); },
        [&] { a->removeAt(2); },
        [&] { a->move(3, 0); },
        [&] { a->move(0, 2); },
        [&] { a->setSize(-1); },
        [&] { a->indexOfFrom(-1, nullptr); },
        [&] { a->addAll(nullptr); },
        [&] { a->addArray(nullptr); },
    };
    for (const auto& call : refused)
        EXPECT_THAT(call, throwsError<CInvalidArgError>()) << "call " << &call - refused;
    EXPECT_THAT([&] { a->getAt(7); }, throwsError<CInvalidArgError>(HasSubstr("index 7 (the count is 2)")));
    // Three elements are promised and two delivered. The failure shows only after both were read,
    // and still neither may stay in the array.
    EXPECT_THROW(a->addAll(enumOf("xy", 3).get()), CEndOfEnumError);
    EXPECT_THROW(a->insertAll(1, enumOf("xy", 3).get()), CEndOfEnumError);
    EXPECT_EQ(spell(a), "AB");
}

TEST_F(ArrayTest, FindsByIdentity) {
    const P<IArray> array = arrayOf("AB_A");
    EXPECT_EQ(array->indexOf(letter('A')), 0);
    EXPECT_EQ(array->indexOf(nullptr), 2);
    EXPECT_EQ(array->indexOfFrom(1, letter('A')), 3);
    // A start past the end finds nothing and is no error, unlike a negative one.
    EXPECT_EQ(array->indexOfFrom(9, letter('A')), -1);
    EXPECT_TRUE(array->contains(letter('A')));
    EXPECT_FALSE(array->contains(createObject<Letter>('A').get()));
}

TEST_F(ArrayTest, AnElementDiesAfterTheArrayIsInOrderAgain) {
    const Edit edits[] = {
        {"AB", [](IArray& a) { a.removeAt(0); }, "AB"},
        {"AB", [](IArray& a) { a.setAt(0, nullptr); }, "_AB"},
        {"AB", [](IArray& a) { a.clear(); }, ""},
    };
    for (const Edit& edit : edits) {
        const P<IArray> array = arrayOf(edit.before);
        std::string seen = "still alive";
        array->insert(0, createObject<Letter>('x').get());
        // The array holds the only lasting reference to x, so the edit itself destroys it; a
        // letter from the fixture would live on in letters_. The function refers to locals of this
        // round, so x must not outlive them.
        cast<Letter>(array->getAt(0))->onDestroy = [&] { seen = spell(array); };
        edit.apply(*array);
        EXPECT_EQ(seen, edit.after);
    }
}

TEST_F(ArrayTest, EnumerationsSeeChangesAndOutliveTheArray) {
    P<IArray> array = arrayOf("AB");
    const P<IEnum> forward = array->getEnum();
    const P<IConstEnum> reverse = array->getReverseConstEnum();
    // C is held by the array alone, so spelling it after the array's pointer is gone shows that
    // the enumerations keep the array alive.
    array->add(createObject<Letter>('C').get());
    array = nullptr;

    EXPECT_EQ(spell(forward), "ABC");
    EXPECT_EQ(forward->getCount(), 3);
    EXPECT_THROW(forward->nextElement(), CEndOfEnumError);
    // A reverse enumeration takes its start when it is made or reset. This one was made at two
    // elements, so it begins with B and meets C only after reset().
    EXPECT_EQ(spell(reverse), "BA");
    EXPECT_THROW(reverse->nextConstElement(), CEndOfEnumError);
    reverse->reset();
    EXPECT_EQ(spell(reverse), "CBA");
}

TEST_F(ArrayTest, AReverseEnumerationEndsWhenTheArrayShrinksBelowIt) {
    const P<IArray> array = arrayOf("ABC");
    const P<IEnum> reverse = array->getReverseEnum();
    // The next element would have been the one at index 2, which is gone.
    array->setSize(1);
    EXPECT_THROW(reverse->nextElement(), CEndOfEnumError);
}

TEST_F(ArrayTest, SortsComparablesWithNullAsTheLeast) {
    const String a = "a", b = "b";
    const P<IArray> array = arrayOf("_");
    // Gives b, null, a, which is in order neither upwards nor downwards.
    array->insert(0, b.get());
    array->add(a.get());
    const auto elements = [&] { return std::vector{array->getAt(0), array->getAt(1), array->getAt(2)}; };

    array->sort(true);
    EXPECT_THAT(elements(), testing::ElementsAre(nullptr, a.get(), b.get()));
    array->sort(false);
    EXPECT_THAT(elements(), testing::ElementsAre(b.get(), a.get(), nullptr));
}

TEST_F(ArrayTest, SortingAgreesWithTheStandardLibrary) {
    // A null counts as '_', the lowest character used here. The sign of -1 turns the comparison
    // round, to match std::greater.
    const auto bySign = [](const P<IBase>* left, const P<IBase>* right, void* sign) {
        return *static_cast<int*>(sign) * (nameOf(left->get()) - nameOf(right->get()));
    };
    std::mt19937 random(1);
    // Sorts lengths 0 to 39. There are 20 characters, '_' to 'r', so the longer strings must hold
    // duplicates, and the fixed seed gives the same strings in each run.
    for (std::string names; names.size() < 40; names += static_cast<char>('_' + random() % 20)) {
        const P<IArray> array = arrayOf(names);
        int sign = -1;
        array->sortWithComparator(bySign, &sign);
        std::string expected = names;
        std::ranges::sort(expected, std::greater());
        EXPECT_EQ(spell(array), expected);
    }
}

TEST_F(ArrayTest, AFailedSortLosesNothing) {
    const P<IArray> array = arrayOf("A___B__");
    EXPECT_THROW(array->sort(true), CCastError);
    // The order after the failure is left open; only the elements, and how often each occurs, must
    // be the same.
    EXPECT_TRUE(std::ranges::is_permutation(spell(array), std::string("A___B__")));
}

TEST_F(ArrayTest, NextStringGivesNullForOtherElements) {
    const P<IArray> array = arrayOf("A_");
    array->add(String("text").get());
    const auto check = [](const auto& elements) {
        // The letter and the null give no string, yet each call uses up its element, so the third
        // one reaches the text.
        EXPECT_FALSE(nextString(elements));
        EXPECT_FALSE(nextString(elements));
        EXPECT_EQ(String(nextString(elements)), "text");
        EXPECT_THROW(nextString(elements), CEndOfEnumError);
    };
    check(array->getEnum());
    check(array->getConstEnum());
}

TEST_F(ArrayTest, TheEmptyEnumerationHasNothingToGive) {
    const P<IEnum> nothing = makeEmptyEnum();
    const P<IArray> array = createEmptyArray();
    array->addAll(nothing.get());
    array->removeAll(nothing.get());
    EXPECT_TRUE(array->isEmpty());
    EXPECT_THROW(nothing->nextConstElement(), CEndOfEnumError);
}

} // namespace
} // namespace tavo
