#include "data/collections/CMultiEnum.h"
#include "tests/data/bucket/Letters.h"
#include "tests/support/Matchers.h"

namespace tavo {

// Delivers an array's elements, but cannot tell how many.
struct UncountedEnum : CObject, virtual IEnum {
    explicit UncountedEnum(const P<IArray>& array) : source(array->getEnum()) {}

    bool hasMoreElements() const override { return source->hasMoreElements(); }
    int getCount() const override { return kUnknownCount; }
    PC<IBase> nextConstElement() override { return nextElement(); }
    void reset() override { source->reset(); }
    P<IBase> nextElement() override { return source->nextElement(); }

    P<IEnum> source;
};

namespace {

using testing::EndsWith;
using testing::HasSubstr;

// Both kinds, with what tells them apart.
struct Mutable {
    using Multi = CMultiEnum;
    static P<IEnum> partOf(const P<IArray>& array) { return array->getEnum(); }
    static PC<IBase> next(Multi& multi) { return multi.nextElement(); }
    static constexpr const char* kLockedText =
        "No more sub enums can be added to a multi enum after one of its IEnum "
        "methods has been called..";
};

struct Constant {
    using Multi = CConstMultiEnum;
    static P<IConstEnum> partOf(const P<IArray>& array) { return array->getConstEnum(); }
    static PC<IBase> next(Multi& multi) { return multi.nextConstElement(); }
    static constexpr const char* kLockedText =
        "No more sub enums can be added to a multi enum after one of its "
        "IConstEnum methods has been called..";
};

template <class Kind>
class MultiEnumTest : public testing::Test {
protected:
    using Multi = typename Kind::Multi;

    // A multi-enumeration over arrays of these letters.
    P<Multi> over(std::initializer_list<std::string_view> parts) {
        P<Multi> multi = createObject<Multi>();
        for (const std::string_view names : parts)
            multi->addEnum(Kind::partOf(letters.arrayOf(names)).get());
        return multi;
    }

    Letters letters;
};

using Kinds = testing::Types<Mutable, Constant>;
TYPED_TEST_SUITE(MultiEnumTest, Kinds);

TYPED_TEST(MultiEnumTest, RunsThroughItsPartsInTurn) {
    const auto multi = this->over({"", "AB", "", "", "_C", ""});
    EXPECT_EQ(multi->getCount(), 4);
    EXPECT_EQ(spell(multi), "AB_C");
    EXPECT_EQ(multi->getCount(), 4);
    EXPECT_THAT([&] { TypeParam::next(*multi); }, throwsError<CEndOfEnumError>(HasSubstr("Multi")));

    const auto empty = this->over({});
    EXPECT_FALSE(empty->hasMoreElements());
    EXPECT_EQ(empty->getCount(), 0);
    EXPECT_THROW(TypeParam::next(*empty), CEndOfEnumError);
}

TYPED_TEST(MultiEnumTest, ResettingRewindsTheParts) {
    const auto multi = this->over({"AB", "C"});
    EXPECT_EQ(nextLetter(multi), "A");
    EXPECT_EQ(nextLetter(multi), "B");
    EXPECT_EQ(nextLetter(multi), "C");
    multi->reset();
    EXPECT_EQ(spell(multi), "ABC");
    multi->reset();
    EXPECT_EQ(nextLetter(multi), "A");
}

TYPED_TEST(MultiEnumTest, APartThatCannotCountMakesTheCountUnknown) {
    const auto multi = this->over({"AB"});
    multi->addEnum(createObject<UncountedEnum>(this->letters.arrayOf("C")).get());
    multi->addEnum(TypeParam::partOf(this->letters.arrayOf("DE")).get());
    EXPECT_EQ(multi->getCount(), IConstEnum::kUnknownCount);
    EXPECT_EQ(spell(multi), "ABCDE");
}

TYPED_TEST(MultiEnumTest, PartsCannotBeAddedOnceItIsUsed) {
    const std::function<void(typename TestFixture::Multi&)> uses[] = {
        [](auto& multi) { multi.hasMoreElements(); },
        [](auto& multi) { multi.getCount(); },
        [](auto& multi) { multi.reset(); },
        [](auto& multi) { TypeParam::next(multi); },
    };
    for (const auto& use : uses) {
        const auto multi = this->over({"A"});
        use(*multi);
        const auto part = TypeParam::partOf(this->letters.arrayOf("B"));
        EXPECT_THAT([&] { multi->addEnum(part.get()); },
                    throwsError<CInvalidObjectStateError>(EndsWith(TypeParam::kLockedText)));
    }
}

TYPED_TEST(MultiEnumTest, APartMustBeAnotherEnumeration) {
    const auto multi = this->over({"A"});
    EXPECT_THROW(multi->addEnum(nullptr), CInvalidArgError);
    EXPECT_THROW(multi->addEnum(multi.get()), CInvalidArgError);
    EXPECT_EQ(spell(multi), "A");
}

} // namespace
} // namespace tavo
