/*
 * Tests the variant classes by themselves, without JSON text: how maps order and release their
 * members, what the typed getters accept, how values turn into text, and how deep a clone goes.
 * Values are shared by reference between containers and callers, so several tests turn on who
 * still holds a value and when it is destroyed. CCountedNull makes that moment visible through a
 * counter in the test.
 */
#include "data/collections/Enumerations.h"
#include "data/values/Variants.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using testing::ElementsAre;

// A null variant that counts its deaths.
class CCountedNull : public CVariantNull {
public:
    explicit CCountedNull(int& deaths) : deaths_(deaths) {}
    ~CCountedNull() override { ++deaths_; }

private:
    // Refers to the test's own counter, which must outlive the variant; the test declares it
    // before the map for that reason.
    int& deaths_;
};

std::vector<String> keysOf(const CVariantMap& map) {
    return readStrings(map.getKeys()->getConstEnum());
}

P<CVariantString> text(const wchar_t* value) {
    return createObject<CVariantString>(String(value));
}

TEST(Variants, KeysAreUniqueAndInCodePointOrder) {
    const auto map = createObject<CVariantMap>();
    // The key "a" comes twice, so five calls leave four members.
    for (const wchar_t* key : {L"b", L"a", L"B", L"\u00e9", L"a"})
        map->set(key, text(key).get());
    EXPECT_THAT(keysOf(*map), ElementsAre(L"B", L"a", L"b", L"\u00e9"));
}

TEST(Variants, ReplacingOrRemovingAMemberReleasesItsValueAtOnce) {
    int deaths = 0;
    const auto map = createObject<CVariantMap>();
    map->set("a", createObject<CCountedNull>(deaths).get());
    const P<IVariant> held = map->get("a");
    // Setting a member to the value it already holds must keep that same object alive.
    map->set("a", held.get());
    EXPECT_EQ(map->get("a"), held);
    EXPECT_EQ(deaths, 0);

    map->set("a", text(L"new").get());
    EXPECT_EQ(deaths, 0) << "still held here";
    // The value can return under another name, as "held" still owns it after "a" was replaced.
    map->set("b", held.get());
    map->remove("b");
    map->remove("absent");
    EXPECT_FALSE(map->get("b"));
    EXPECT_FALSE(map->has("b"));
    EXPECT_THAT(keysOf(*map), ElementsAre(L"a"));

    // The temporary reference ends with this statement, so the map is then the only owner, and
    // replacing the value destroys it at once.
    map->set("c", createObject<CCountedNull>(deaths).get());
    map->set("c", nullptr);
    EXPECT_EQ(deaths, 1);
    // A member set to null still exists, unlike a removed one. Since get returns null in both
    // cases, only has can tell them apart.
    EXPECT_TRUE(map->has("c"));
    EXPECT_FALSE(map->get("c"));
}

TEST(Variants, TypedGettersTakeOnlyTheirOwnKind) {
    const auto map = createObject<CVariantMap>();
    const auto child = createObject<CVariantMap>();
    map->setDouble("double", 5.0);
    map->setInt64("int", 1LL << 40);
    map->set("text", text(L"true").get());
    map->set("bool", createObject<CVariantBoolean>(true).get());
    map->set("map", child.get());

    EXPECT_EQ(map->getDouble("double", -1), 5.0);
    // The map converts nothing, not even the whole number 5.0, whereas the JSON store accepts such
    // a value as an integer. A wrong kind brings the default, just like an absent key.
    EXPECT_EQ(map->getInt64("double", -1), -1);
    EXPECT_EQ(map->getInt64("int", -1), 1LL << 40);
    EXPECT_EQ(map->getDouble("int", -1), -1);
    EXPECT_FALSE(map->getBool("text", false));
    EXPECT_TRUE(map->getBool("bool", false));
    EXPECT_EQ(map->getString("text", "default"), "true");
    EXPECT_EQ(map->getString("bool", "default"), "default");
    EXPECT_EQ(map->getMap("map", nullptr), child);
    EXPECT_EQ(map->getMap("absent", child.get()), child);
    EXPECT_FALSE(map->getMap("int", nullptr));
}

TEST(Variants, TextFormsJoinTheirParts) {
    const auto array = createObject<CVariantArray>();
    array->add(createObject<CVariantInt64>(1).get());
    array->add(createObject<CVariantBoolean>(true).get());
    array->add(text(L"x").get());
    // A null element is allowed and takes part in the text as the word null.
    array->add(nullptr);
    EXPECT_EQ(array->toString(), "1, true, x, null");
    EXPECT_EQ(createObject<CVariantArray>()->toString(), "");

    const auto map = createObject<CVariantMap>();
    EXPECT_EQ(map->toString(), "");
    map->setDouble("b", 0.5);
    map->set("a", array.get());
    // Each member takes two lines, the last one included, and "a" comes first although it was set
    // second.
    EXPECT_EQ(map->toString(), "Key: a\nValue: 1, true, x, null\nKey: b\nValue: 0.5\n");
    EXPECT_EQ(createObject<CVariantDouble>(2e6)->toString(), "2e+006");
    EXPECT_EQ(createObject<CVariantInt64>(INT64_MIN)->toString(), "-9223372036854775808");
    EXPECT_EQ(createObject<CVariantUInt64>(UINT64_MAX)->toString(), "18446744073709551615");
}

TEST(Variants, ACloneSharesNothingThatChanges) {
    const auto source = createObject<CVariantMap>();
    const auto nested = createObject<CVariantMap>();
    const auto list = createObject<CVariantArray>();
    nested->setInt64("n", 1);
    list->add(nested.get());
    list->add(nullptr);
    // The same map now sits in the source twice, directly and inside the list.
    source->set("nested", nested.get());
    source->set("list", list.get());
    source->set("none", nullptr);

    const P<IVariant> copy = source->clone();
    auto* copied = dynamic_cast<CVariantMap*>(copy.get());
    ASSERT_TRUE(copied);
    // The copy holds two separate maps where the source shared one: this one is set to 2 and the
    // one in the list to 3, while the original stays at 1.
    copied->getMap("nested", nullptr)->setInt64("n", 2);
    auto* copiedList = dynamic_cast<CVariantArray*>(copied->get("list").get());
    ASSERT_TRUE(copiedList);
    ASSERT_EQ(copiedList->getCount(), 2);
    // Null elements are copied as null and keep their place, so the count remains 2.
    EXPECT_FALSE(copiedList->getAt(1));
    dynamic_cast<CVariantMap*>(copiedList->getAt(0).get())->setInt64("n", 3);

    EXPECT_EQ(nested->getInt64("n", 0), 1);
    EXPECT_TRUE(copied->has("none"));
    // A nested map ends its own text with a line break and the outer member adds another, hence
    // the two after "Value: 2" and the break before ", null".
    EXPECT_EQ(copy->toString(),
              "Key: list\nValue: Key: n\nValue: 3\n, null\nKey: nested\nValue: Key: n\nValue: 2\n\n"
              "Key: none\nValue: null\n");
}

TEST(Variants, ArraysCheckTheirIndicesAndEnumerateAsVariants) {
    const auto array = createObject<CVariantArray>();
    array->add(text(L"x").get());
    // With one element only index 0 is valid; the count itself and negative numbers throw.
    EXPECT_THROW(array->getAt(1), CInvalidArgError);
    EXPECT_THROW(array->getAt(-1), CInvalidArgError);

    const P<IArray> mixed = createEmptyArray();
    mixed->add(array.get());
    mixed->add(String("no variant").get());
    const P<IEnum> elements = mixed->getEnum();
    EXPECT_EQ(nextVariant(elements), array);
    // An element that is no variant gives null but is still consumed, so null does not mean the
    // end. The end is reported by the exception on the next call.
    EXPECT_FALSE(nextVariant(elements));
    EXPECT_THROW(nextVariant(elements), CEndOfEnumError);
}

} // namespace
} // namespace tavo
