#include <thread>
#include <vector>

#include "core/object/Cast.h"
#include "core/object/IComparable.h"
#include "core/object/PFrail.h"
#include "tests/support/Matchers.h"
#include "tests/support/Probe.h"

namespace tavo {

using testing::AllOf;
using testing::HasSubstr;

struct CLink : CProbe {
    using CProbe::CProbe;
    P<CLink> next;
    PFrail<CLink> frailNext;
};

struct CAggregate : CObject {
    bool getAggregation(const std::type_info& type, IBase*& outerOut, const AggregatePart*& partsOut) const override {
        outerOut = outer;
        partsOut = parts;
        return type != typeid(CLink);
    }

    IBase* outer = nullptr;
    const AggregatePart* parts = nullptr;
};

struct CComparablePart : CAggregate, virtual IComparable {
    int compareTo(const IBase*) const override { return 0; }
};

TEST(Object, DiesWithItsLastReferenceWhateverTheirTypes) {
    int deaths = 0;
    P<CProbe> first = createCountedProbe(deaths);
    PC<IBase> copy = first;
    P<IBase> moved = std::move(first);
    EXPECT_FALSE(first); // NOLINT(bugprone-use-after-move): a moved-from pointer must be empty
    moved = nullptr;
    const PC<IBase>& same = copy;
    copy = same;
    EXPECT_EQ(deaths, 0);
    copy = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(Object, MayBeReferencedByItsOwnDestructor) {
    int deaths = 0;
    P<CProbe> probe = createObject<CProbe>();
    probe->onDestroy = [&, self = probe.get()] {
        if (++deaths == 1)
            P<IBase>{self};
    };
    probe = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(Object, CopyingAndAssigningLeaveTheCountsApart) {
    int deaths = 0;
    const P<CProbe> original = createCountedProbe(deaths);
    // A second reference, so that a copy that took the count along would outlive its own last one.
    const P<CProbe> second = original; // NOLINT(performance-unnecessary-copy-initialization)
    createObject<CProbe>(*original);
    EXPECT_EQ(deaths, 1);
    *createObject<CProbe>() = *original;
    EXPECT_EQ(deaths, 2);
}

TEST(Object, CountsReferencesFromManyThreads) {
    std::atomic<int> deaths = 0;
    P<CProbe> probe = createCountedProbe(deaths);
    {
        std::vector<std::jthread> threads;
        threads.reserve(4);
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] { std::vector<P<CProbe>>(100'000, probe); });
    }
    EXPECT_EQ(deaths, 0);
    probe = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(Object, DescribesItselfByItsClass) {
    EXPECT_EQ(P<IBase>(createObject<CLink>())->toString(), "class tavo::CLink object");
}

TEST(Pointer, MayBeAssignedFromInsideTheObjectThatItDrops) {
    int deaths = 0;
    const auto link = [&] { return createObject<CLink>([&] { ++deaths; }); };
    P<CLink> head = link();
    head->next = link();
    head->next->next = link();
    head = std::move(head->next);
    EXPECT_EQ(deaths, 1);
    head = head->next;
    EXPECT_EQ(deaths, 2);

    head->frailNext = PFrail(link().get(), true);
    PFrail strong(head.get(), true);
    head = nullptr;
    strong = strong->frailNext;
    EXPECT_EQ(deaths, 3);
    strong.reset();
    EXPECT_EQ(deaths, 4);
}

TEST(Pointer, AFrailOneOwnsNothing) {
    int deaths = 0;
    P<CProbe> probe = createCountedProbe(deaths);
    PFrail frail(probe.get(), false), copy = frail;
    frail.reset();
    EXPECT_FALSE(frail || frail.isStrong());
    EXPECT_EQ(deaths, 0);
    probe = nullptr;
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(PFrail<IBase>().isStrong());
}

TEST(Cast, AsksTheOuterObjectAndThenItsParts) {
    const auto whole = createObject<CAggregate>(), plainPart = createObject<CAggregate>();
    const auto comparablePart = createObject<CComparablePart>();
    const auto link = createObject<CLink>();
    const AggregatePart third{link.get(), nullptr, nullptr}, second{comparablePart.get(), nullptr, &third},
        first{plainPart.get(), nullptr, &second};
    whole->parts = &first;
    plainPart->outer = comparablePart->outer = whole.get();

    EXPECT_EQ(cast<IComparable>(plainPart.get()), comparablePart.get());
    EXPECT_EQ(cast<IComparable>(plainPart.get(), false), nullptr);
    EXPECT_EQ(cast<CAggregate>(plainPart.get()), whole.get());
    EXPECT_EQ(cast<CProbe>(whole.get()), link.get());
    EXPECT_EQ(cast<CLink>(whole.get()), nullptr) << "the aggregate refuses this type";
}

TEST(Cast, OrThrowNamesBothTypesAndLetsNullPass) {
    EXPECT_THAT([] { castOrThrow<IComparable>(createObject<CLink>().get()); },
                throwsError<CCastError>(AllOf(HasSubstr("class tavo::CLink"), HasSubstr("class tavo::IComparable"))));
    EXPECT_EQ(castOrThrow<IComparable>(static_cast<IBase*>(nullptr)), nullptr);
}

} // namespace tavo
