/*
 * Checks TSimpleHashTable, partly through the order of its walk, which shows how many buckets
 * there are and how each chain is linked.
 */
#include "data/collections/TSimpleHashTable.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

// A key of one character hashes to that character.
void addEach(TSimpleHashTable<char>& table, std::string_view keys) {
    for (const char& key : keys)
        EXPECT_TRUE(table.set(String::fromLatin1(&key, 1), key));
}

std::string walk(const TSimpleHashTable<char>& table) {
    std::string values;
    table.forEach([&](char value) { values += value; });
    return values;
}

TEST(HashTable, TheOrderFollowsTheBucketsAsTheyGrow) {
    TSimpleHashTable<char> table;
    // a, k and u share one of 10 buckets; a and u one of 20.
    addEach(table, "akubcde");
    // A new entry goes to the front of its bucket: 97, 107 and 117 all leave 7, and are walked as
    // u, k, a.
    EXPECT_EQ(walk(table), "deukabc");
    addEach(table, "f");
    // The eighth entry brings 20 buckets. Moving the chain over turns it round, so a now precedes
    // u.
    EXPECT_EQ(walk(table), "defkaubc");

    table.clear();
    addEach(table, "akubcdf");
    EXPECT_TRUE(table.remove("f"));
    addEach(table, "e");
    // Still 10 buckets, as removing f made room for e.
    EXPECT_EQ(walk(table), "deukabc");
    EXPECT_TRUE(table.remove("k"));
    EXPECT_EQ(walk(table), "deuabc");
}

TEST(HashTable, KeysWithOneHashStayApart) {
    const String first = "AB", second = L"\u025a";
    ASSERT_EQ(first->hashCode(), second->hashCode());
    TSimpleHashTable<char> table;
    EXPECT_FALSE(table.find(first));
    EXPECT_FALSE(table.remove(first));

    EXPECT_TRUE(table.set(first, '1'));
    EXPECT_FALSE(table.remove(second));
    EXPECT_TRUE(table.set(second, '2'));
    // False tells that the key was there; its value is replaced all the same.
    EXPECT_FALSE(table.set(first, '3'));
    EXPECT_THAT(table.find(first), testing::Pointee('3'));
    EXPECT_THAT(table.find(second), testing::Pointee('2'));
}

} // namespace
} // namespace tavo
