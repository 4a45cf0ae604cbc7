#include <gtest/gtest.h>

#include "core/object/CObject.h"
#include "core/text/String.h"
#include "tests/support/Slots.h"

// Every object reaches a host through the table of IBase's five slots, which a host built elsewhere declares itself:
// the destructor in one slot, with a flag to free the memory, then the references, the cast and the text.
namespace tavo {

// Outside the anonymous namespace: there the compiler would know that no class derives from this, and take calls
// through it for unreachable.
namespace foreign {

class IBase {
public:
    virtual void destroyAndDelete(unsigned int flags) = 0;
    virtual void addRef() const = 0;
    virtual void release() const = 0;
    virtual bool getAggregation(const std::type_info& type, tavo::IBase*& outer, const AggregatePart*& parts) const = 0;
    virtual String toString() const = 0;

protected:
    ~IBase() = default;
};

} // namespace foreign

namespace {

class CWatched : public CObject {
public:
    explicit CWatched(int& alive) : alive_(alive) { ++alive_; }
    ~CWatched() override { --alive_; }
    String toString() const override { return "watched"; }

private:
    int& alive_;
};

TEST(BaseSlots, EachOperationStandsWhereTheTableHasIt) {
    EXPECT_EQ(slotOf(&foreign::IBase::destroyAndDelete), slotOf(&IBase::destroyAndDelete));
    EXPECT_EQ(slotOf(&foreign::IBase::addRef), slotOf(&IBase::addRef));
    EXPECT_EQ(slotOf(&foreign::IBase::release), slotOf(&IBase::release));
    EXPECT_EQ(slotOf(&foreign::IBase::getAggregation), slotOf(&IBase::getAggregation));
    EXPECT_EQ(slotOf(&foreign::IBase::toString), slotOf(&IBase::toString));
    EXPECT_EQ(slotOf(&foreign::IBase::toString), 4);
}

TEST(BaseSlots, AHostWithItsOwnDeclarationCountsCastsAndDestroys) {
    int alive = 0;
    IBase* object = new CWatched(alive);
    foreign::IBase& seen = *reinterpret_cast<foreign::IBase*>(object);
    seen.addRef();
    seen.release();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(seen.toString(), "watched");
    IBase* outer = nullptr;
    const AggregatePart* parts = nullptr;
    EXPECT_TRUE(seen.getAggregation(typeid(IBase), outer, parts));
    seen.release();
    EXPECT_EQ(alive, 0);

    // Without the flag the destructors run and the memory stays.
    alignas(CWatched) unsigned char place[sizeof(CWatched)];
    IBase* inPlace = new (place) CWatched(alive);
    reinterpret_cast<foreign::IBase*>(inPlace)->destroyAndDelete(0);
    EXPECT_EQ(alive, 0);
}

} // namespace
} // namespace tavo
