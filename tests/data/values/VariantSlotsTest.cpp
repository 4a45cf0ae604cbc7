#include <gtest/gtest.h>

#include "data/values/Variants.h"

// A host built elsewhere declares a variant from the table of its slots: its text first, in a slot of its own, then
// its copy.
namespace tavo {

// Outside the anonymous namespace: there the compiler would know that no class derives from this, and take calls
// through it for unreachable.
namespace foreign {

class IVariant : public virtual IBase {
public:
    using IBase::toString;
    virtual String toString() = 0;
    virtual P<tavo::IVariant> clone() const = 0;
};

} // namespace foreign

namespace {

TEST(VariantSlots, EachKindAnswersThroughAHostsOwnTable) {
    const P<CVariantMap> map = createObject<CVariantMap>();
    map->setInt64("n", 7);
    const P<CVariantArray> array = createObject<CVariantArray>();
    array->add(createObject<CVariantString>(String("s")).get());
    array->add(createObject<CVariantNull>().get());
    const P<tavo::IVariant> variants[] = {
        createObject<CVariantBoolean>(true),
        createObject<CVariantInt64>(-3),
        createObject<CVariantDouble>(1.5),
        createObject<CVariantString>(String("text")),
        createObject<CVariantNull>(),
        array,
        map,
    };
    for (const P<tavo::IVariant>& variant : variants) {
        const String text = std::as_const(*variant).toString();
        foreign::IVariant& seen = *reinterpret_cast<foreign::IVariant*>(variant.get());
        EXPECT_EQ(seen.toString(), text);
        EXPECT_EQ(static_cast<const foreign::IVariant&>(seen).toString(), text);
        EXPECT_EQ(variant->toString(), text);
        const P<tavo::IVariant> copy = seen.clone();
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), variant.get());
        EXPECT_EQ(std::as_const(*copy).toString(), text);
    }
}

} // namespace
} // namespace tavo
