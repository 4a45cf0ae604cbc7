/*
 * Exercises CValueList as a map from names to objects: how names match, how typed getters convert
 * or fall back, and what is shared or copied when lists are assigned, cloned, put in arrays or
 * enumerated. Containers are copied but the values inside them are shared, and several tests
 * change one side afterwards to prove it.
 */
#include "data/collections/Enumerations.h"
#include "data/uri/IURI.h"
#include "data/values/CValueList.h"
#include "data/values/Scalars.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

TEST(ValueList, AnEntryKeepsItsFirstSpellingUnlessCaseMatters) {
    CValueList loose(false), strict(true);
    // A setter returns true for a new entry and false when it replaces one. Case folding must
    // reach beyond ASCII here, since the spellings also differ in U+00D6 and U+00F6.
    EXPECT_TRUE(loose.setInt(L"Fo\u00d6", 1));
    EXPECT_FALSE(loose.setInt(L"FO\u00f6", 2));
    EXPECT_EQ(loose.getInt(L"fo\u00f6", 0), 2);
    EXPECT_THAT(readStrings(loose.getNames()), ElementsAre(L"Fo\u00d6"));
    EXPECT_TRUE(loose.remove(L"FO\u00d6"));
    EXPECT_FALSE(loose.has(L"Fo\u00d6"));

    EXPECT_TRUE(strict.setInt("Foo", 1));
    EXPECT_TRUE(strict.setInt("FOO", 2));
    EXPECT_FALSE(strict.remove("foo"));
    EXPECT_EQ(strict.getInt(L"Foo", 0), 1);
}

TEST(ValueList, GettersConvertNumbersAndOtherwiseFallBack) {
    CValueList list(true);
    list.setDouble("double", 3.99);
    list.setFloat("float", 0.5f);
    list.setInt64("wide", 1LL << 40);
    list.setBool("bool", true);
    list.setString("empty", "");
    list.setString("null string", nullString);
    list.set("null", nullptr);

    EXPECT_EQ(list.getInt("double", 0), 3);
    EXPECT_EQ(list.getDouble("double", 0), 3.99);
    EXPECT_EQ(list.getFloat("float", 0), 0.5f);
    EXPECT_EQ(list.getInt64("wide", 0), 1LL << 40);
    EXPECT_TRUE(list.getBool("bool", false));
    EXPECT_FALSE(list.getBool("wide", false));
    EXPECT_EQ(list.getString("empty", "default"), "");
    // A null string, a null object, a value of another type and a missing name look alike to these
    // getters, while the empty string above counts as a value.
    for (const char* name : {"double", "null string", "null", "absent"}) {
        EXPECT_EQ(list.getString(name, "default"), "default") << name;
        EXPECT_TRUE(list.getStringOrNull(name).isNull()) << name;
        EXPECT_FALSE(list.getURI(name, nullptr)) << name;
    }
    // The name stays listed although its value is null, so has() tells what the getters cannot.
    EXPECT_TRUE(list.has("null"));
    const P<IValueList> fallback = list.clone();
    EXPECT_EQ(list.getValueList("bool", fallback.get()), fallback);
}

TEST(ValueList, ArraysOfListsAreCopiedBothWays) {
    CValueList list(true);
    const P<IValueList> child = createObject<CValueList>(true);
    const P<IArray> mixed = createEmptyArray();
    mixed->add(child.get());
    mixed->add(String("text").get());
    mixed->add(nullptr);

    // Items that are not lists are stored as null in their places, so the count stays 3.
    list.setValueListArray("lists", mixed);
    // Empties the returned array alone; the next call must still find all three items.
    list.collectValueLists("lists")->clear();
    const P<IArray> lists = list.collectValueLists("lists");
    ASSERT_EQ(lists->getCount(), 3);
    EXPECT_THAT((std::vector{lists->getAt(0), lists->getAt(1), lists->getAt(2)}),
                ElementsAre(child.get(), nullptr, nullptr));

    // Plain set() keeps the text in the array, and collecting then fails on it; nulls were
    // accepted above.
    list.set("mixed", mixed.get());
    EXPECT_THROW(list.collectValueLists("mixed"), CCastError);
    EXPECT_TRUE(list.collectValueLists("absent")->isEmpty());
}

TEST(ValueList, CopiesShareValuesAndTakeTheCaseRule) {
    CValueList source(true), target(false);
    const P<IInt> shared = createObject<CInt>(1);
    source.set("a", shared.get());
    source.setInt("A", 2);
    target.setInt("old", 3);
    // Replaces everything: "old" disappears, and the target becomes case sensitive, without which
    // "a" and "A" would collide.
    target.assign(&source);
    const P<IValueList> clone = source.clone();
    source.clear();
    // Changed after both copies were made and the source emptied; they read 9 because they hold
    // the same object.
    shared->setValue(9);

    for (const IValueList* copy : {static_cast<IValueList*>(&target), clone.get()}) {
        EXPECT_TRUE(copy->isCaseSensitive());
        EXPECT_THAT(readStrings(copy->getNames()), UnorderedElementsAre("a", "A"));
        EXPECT_EQ(copy->getInt("a", 0), 9);
    }
}

TEST(ValueList, CanBeAssignedItselfOrItsOwnChild) {
    CValueList list(true);
    list.set("child", createObject<CValueList>(true).get());
    // A plain pointer, so the list keeps the one lasting reference to its child. Assigning the
    // child drops that entry while its own entries are being read, so assign() must keep it alive
    // until it is done.
    IValueList* const child = list.getValueList("child", nullptr).get();
    child->setInt("inner", 5);

    EXPECT_TRUE(list.assign(&list).has("child"));
    EXPECT_THAT(readStrings(list.assign(child).getNames()), ElementsAre("inner"));
}

TEST(ValueList, NamesCanBeReadWhileTheListChangesOrIsGone) {
    P<IValueList> list = createObject<CValueList>(true);
    list->setInt("a", 1);
    const P<IConstEnum> names = list->getNames();
    // The names already handed out still read "a" after this; reset() is what fetches the current
    // ones.
    list->clear();
    list->setInt("b", 2);

    EXPECT_EQ(names->getCount(), -1);
    EXPECT_THAT(readStrings(names), ElementsAre("a"));
    EXPECT_THROW(names->nextConstElement(), CEndOfEnumError);
    names->reset();
    // The enumerator must keep alive what it reads from, as the second reset() below still finds
    // "b" with the list released.
    list = nullptr;
    EXPECT_THAT(readStrings(names), ElementsAre("b"));
    names->reset();
    EXPECT_THAT(readStrings(names), ElementsAre("b"));
}

} // namespace
} // namespace tavo
