#include <windows.h>

#include <string>
#include <vector>

#include "core/object/Cast.h"
#include "core/thread/IDynamicLibrary.h"
#include "tests/core/modules/guest/IGuest.h"
#include "tests/support/Matchers.h"
#include "tests/support/Probe.h"

namespace tavo {
namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::HasSubstr;

constexpr const wchar_t* kGuestFile = L"test_guest.dll";

class Guest {
public:
    IGuest* operator->() const { return guest_.get(); }
    IGuest* get() const { return guest_.get(); }
    void neverUnload() { static_cast<void>(library_.detach()); }

private:
    P<IDynamicLibrary> library_ = getDynamicLibraryLoader()->load(kGuestFile);
    P<IGuest> guest_ = P<IGuest>::adopt(reinterpret_cast<IGuest* (*)()>(library_->getProcAddress("createGuest"))());
};

// Works when the C runtime has shut down, too.
void printEvent(const char* event) {
    const std::string text = std::string(event) + ';';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), text.size(), &written, nullptr);
}

template <class Prepare>
[[noreturn]] void exitWithGuestLoaded(Prepare prepare) {
    {
        Guest guest;
        guest.neverUnload();
        prepare(guest);
    }
    std::exit(0);
}

TEST(Modules, EachHasItsOwnSingletons) {
    EXPECT_NE(Guest()->getOwnMutexFactory(), getMutexFactory().get());
}

TEST(Modules, ErrorsCrossInBothDirectionsWithTheirClass) {
    const Guest guest;
    const auto throwInGuest = [&] { guest->throwEndOfEnum(); };
    EXPECT_THAT(throwInGuest, throwsError<CEndOfEnumError>());
    EXPECT_THAT(throwInGuest, throwsError<CError>());
    EXPECT_THAT(throwInGuest, testing::ThrowsMessage<std::exception>(HasSubstr("CGuest")));
    EXPECT_EQ(guest->catchParseError([] { throw CParseError("from the host"); }), "from the host");
    EXPECT_THROW(guest->catchParseError([] { throw CNoSuchObjectError(); }), CNoSuchObjectError);
}

TEST(Modules, CastsWorkAcross) {
    struct CComparable : CObject, virtual IComparable {
        int compareTo(const IBase*) const override { return 0; }
    };
    const Guest guest;
    const auto comparable = createObject<CComparable>();
    EXPECT_EQ(guest->castToComparable(comparable.get()), comparable.get());
    EXPECT_EQ(guest->castToComparable(createObject<CObject>().get()), nullptr);
    IBase* const base = guest.get();
    EXPECT_EQ(cast<IGuest>(base), guest.get());
    EXPECT_EQ(cast<IString>(base), nullptr);
}

TEST(Modules, StringsCompareAcross) {
    const Guest guest;
    const String theirs = guest->copyText("a\xC3\xA9");
    for (const String& ours : {String(L"a\u00e9"), String::fromUTF8("a\xC3\xA9"), String::fromLatin1("a\xE9")}) {
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(theirs, ours);
        EXPECT_LT(theirs, ours + "b");
        EXPECT_EQ(ours + theirs, theirs + ours);
        EXPECT_TRUE(guest->equalsText(ours, L"a\u00e9"));
        EXPECT_FALSE(guest->equalsText(ours, L"a\u00e8"));
    }
    EXPECT_TRUE(guest->catchParseError([] {}).isNull());
}

TEST(Modules, ALibraryThatRanAThreadCanBeUnloadedAgainAndAgain) {
    for (int round = 0; round < 30; ++round) {
        Guest()->startAndJoinThread();
        ASSERT_FALSE(GetModuleHandleW(kGuestFile));
    }
}

TEST(Modules, SingletonsServeFromBeforeTheInitialisersUntilAfterTheirTeardownNewestFirst) {
    static std::vector<std::string> events;
    events.clear();
    Guest()->traceSingletons([](const char* event) { events.push_back(event); });
    EXPECT_THAT(events, ElementsAre("before initialisers", "made by a static", "newest", "outer", "inner", "oldest",
                                    "newest", "after teardown"));
}

TEST(ModulesDeathTest, AtExitTheLibraryReleasesTheHostsObjectsAfterTheHostsTeardown) {
    const auto handOverObject = [](const Guest& guest) {
        static const CProbe hostStatic([] { printEvent("host static"); });
        const auto useLibrary = [text = String::fromUTF8("a")] {
            printEvent(libraryWorks() && text + "b" == "ab" ? "host object" : "broken");
        };
        guest->startAndJoinThread();
        guest->holdUntilUnloaded(createObject<CProbe>(useLibrary).get());
    };
    EXPECT_EXIT(exitWithGuestLoaded(handOverObject), ExitedWithCode(0), "host static;host object;");
}

TEST(ModulesDeathTest, ExitDoesNotWaitForAThreadThatWasKilledInsideACreator) {
    const auto block = [](const Guest& guest) {
        guest->traceSingletons(printEvent);
        guest->blockRegistry();
    };
    EXPECT_EXIT(exitWithGuestLoaded(block), ExitedWithCode(0), "made by a static;.*after teardown;");
}

} // namespace
} // namespace tavo
