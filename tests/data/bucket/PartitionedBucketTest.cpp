#include "data/collections/CPartitionedBucket.h"
#include "tests/data/bucket/Letters.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using testing::AnyOf;

class PartitionedBucketTest : public testing::Test {
protected:
    // Partition "a" holds x, y and x again; "B" holds z and x.
    PartitionedBucketTest() {
        for (const char name : std::string_view("xyx"))
            bucket->add("a", letters[name]);
        bucket->addAll("B", letters.arrayOf("zx")->getEnum().get());
    }

    // The partitions come in an order of their own.
    auto eitherOrder(const std::string& a, const std::string& b) { return AnyOf(a + b, b + a); }

    Letters letters;
    const P<CPartitionedBucket> bucket = createObject<CPartitionedBucket>();
};

TEST_F(PartitionedBucketTest, NamesIgnoreCaseAndTheNullNameMeansAll) {
    EXPECT_EQ(bucket->getCount("A"), 3);
    EXPECT_EQ(bucket->getCount("b"), 2);
    EXPECT_EQ(bucket->getCount("c"), 0);
    EXPECT_EQ(bucket->getCount(nullString), 5);
    EXPECT_EQ(spell(bucket->getEnum("A")), "xyx");
    EXPECT_EQ(spell(bucket->getConstEnum("b")), "zx");
    EXPECT_EQ(spell(bucket->getEnum("c")), "");
    EXPECT_EQ(bucket->getEnum("c")->getCount(), 0);
    EXPECT_THAT(spell(bucket->getEnum(nullString)), eitherOrder("xyx", "zx"));
    EXPECT_THAT(spell(bucket->getConstEnum(nullString)), eitherOrder("xyx", "zx"));
    EXPECT_EQ(bucket->getConstEnum(nullString)->getCount(), 5);

    EXPECT_TRUE(bucket->contains("b", letters['z']));
    EXPECT_FALSE(bucket->contains("a", letters['z']));
    EXPECT_TRUE(bucket->contains(nullString, letters['z']));
    EXPECT_FALSE(bucket->contains(nullString, letters['w']));
    EXPECT_FALSE(bucket->contains("c", letters['z']));

    // The empty name is a partition of its own.
    bucket->add("", letters['w']);
    EXPECT_EQ(bucket->getCount(""), 1);
    EXPECT_EQ(bucket->getCount(nullString), 6);
}

TEST_F(PartitionedBucketTest, EmptyMeansWithoutElementsInThePartitionOrInAll) {
    EXPECT_TRUE(createObject<CPartitionedBucket>()->isEmpty(nullString));
    EXPECT_EQ(createObject<CPartitionedBucket>()->getCount(nullString), 0);
    EXPECT_FALSE(bucket->isEmpty(nullString));
    EXPECT_TRUE(bucket->isEmpty("c"));

    bucket->removeAll("b", letters.arrayOf("zx")->getEnum().get());
    EXPECT_TRUE(bucket->isEmpty("B"));
    EXPECT_FALSE(bucket->isEmpty(nullString));
    bucket->removeAll("a", letters.arrayOf("xyx")->getEnum().get());
    // Both partitions are still there, without elements.
    EXPECT_TRUE(bucket->isEmpty(nullString));
    bucket->compact(nullString);
    EXPECT_EQ(spell(bucket->getEnum(nullString)), "");
}

TEST_F(PartitionedBucketTest, RemovingTakesTheFirstOccurrenceInEachPartition) {
    EXPECT_TRUE(bucket->remove(nullString, letters['x']));
    EXPECT_EQ(spell(bucket->getEnum("a")), "yx");
    EXPECT_EQ(spell(bucket->getEnum("b")), "z");
    EXPECT_FALSE(bucket->remove(nullString, letters['w']));
    EXPECT_FALSE(bucket->remove("c", letters['x']));
    EXPECT_TRUE(bucket->remove("A", letters['x']));
    EXPECT_EQ(spell(bucket->getEnum("a")), "y");
    EXPECT_EQ(spell(bucket->getEnum("b")), "z");
}

TEST_F(PartitionedBucketTest, RemovingAllFromAllPartitionsReadsTheElementsOnce) {
    const P<IEnum> removed = letters.arrayOf("xz")->getEnum();
    bucket->removeAll(nullString, removed.get());
    EXPECT_FALSE(removed->hasMoreElements());
    EXPECT_EQ(spell(bucket->getEnum("a")), "yx");
    EXPECT_EQ(spell(bucket->getEnum("b")), "");
    EXPECT_THROW(bucket->removeAll(nullString, nullptr), CInvalidArgError);

    // A missing partition leaves the enumeration unread.
    const P<IEnum> unread = letters.arrayOf("y")->getEnum();
    bucket->removeAll("c", unread.get());
    EXPECT_TRUE(unread->hasMoreElements());
}

TEST_F(PartitionedBucketTest, ClearingDropsThePartition) {
    bucket->clear("A");
    EXPECT_EQ(spell(bucket->getEnum("a")), "");
    EXPECT_EQ(bucket->getCount(nullString), 2);
    bucket->add("a", letters['w']);
    EXPECT_EQ(spell(bucket->getEnum("a")), "w");

    bucket->removeAllElements("b");
    EXPECT_EQ(spell(bucket->getEnum(nullString)), "w");
    bucket->clear(nullString);
    EXPECT_TRUE(bucket->isEmpty(nullString));
    EXPECT_FALSE(bucket->getPartition("a"));
}

TEST_F(PartitionedBucketTest, AddingNeedsAName) {
    EXPECT_THAT([&] { bucket->add(nullString, letters['w']); }, throwsError<CInvalidArgError>());
    EXPECT_THAT([&] { bucket->addAll(nullString, letters.arrayOf("w")->getEnum().get()); },
                throwsError<CInvalidArgError>());
    EXPECT_FALSE(bucket->contains(nullString, letters['w']));
    EXPECT_EQ(bucket->getCount(nullString), 5);
}

TEST_F(PartitionedBucketTest, AnEnumerationSeesLaterChangesOfItsPartition) {
    const P<IEnum> all = bucket->getEnum(nullString);
    const P<IEnum> a = bucket->getEnum("a");
    bucket->add("a", letters['w']);
    EXPECT_EQ(spell(a), "xyxw");
    // Its count was taken when it was made.
    EXPECT_EQ(all->getCount(), 5);
    EXPECT_THAT(spell(all), eitherOrder("xyxw", "zx"));
}

} // namespace
} // namespace tavo
