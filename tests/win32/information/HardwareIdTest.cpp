#include <cctype>
#include <string>

#include "data/system/CHardwareId.h"
#include "data/system/CMacAddress.h"
#include "tests/support/Matchers.h"
#include "win32/system/CProcessorInformation.h"

namespace tavo::win32 {
namespace {

ProcessorFacts someProcessor() {
    ProcessorFacts facts;
    facts.vendor = "GenuineIntel";
    facts.brand = "Intel(R) Core(TM) i7";
    facts.stepping = 9;
    facts.model = 14;
    facts.family = 6;
    facts.logicalProcessorCount = 8;
    // Not part of the id.
    facts.coreCount = 4;
    facts.l2CacheSize = 256;
    return facts;
}

String idOf(const char* first, const char* second, const ProcessorFacts& processor = someProcessor()) {
    return CHardwareId(*makeMacAddress(first), *makeMacAddress(second), CProcessorInformation(processor)).toString();
}

bool isInGroups(const std::string& id) {
    if (id.size() != 23)
        return false;
    for (size_t i = 0; i < id.size(); ++i)
        if (i % 6 == 5 ? id[i] != '-' : !std::isdigit(id[i]) && !std::isupper(id[i]))
            return false;
    return true;
}

// Worked out apart from this code, by a script of the digest's rule: the 31 bits rotated left by five, then the
// byte added with exclusive-or.
TEST(HardwareId, IsPinned) {
    EXPECT_EQ(idOf("00-1A-2B-3C-4D-5E", "DE-AD-BE-EF-00-01"), "N7M29-02AEP-F6NPN-NLRK0");
    EXPECT_EQ(idOf("00-00-00-00-00-00", "00-00-00-00-00-00"), "MWVI2-0MWVI-20NPN-NLRHX");
}

TEST(HardwareId, FollowsTheAddressesAndTheProcessor) {
    const String id = idOf("00-1A-2B-3C-4D-5E", "DE-AD-BE-EF-00-01");
    EXPECT_EQ(idOf("00-1A-2B-3C-4D-5E", "DE-AD-BE-EF-00-01"), id);
    EXPECT_EQ(idOf("00:1a:2b:3c:4d:5e", "deadbeef0001"), id);

    // Without the dashes, six characters for each address and six for the processor.
    const auto part = [](const String& shown, int index) {
        return shown.replace("-", "").substring(6 * index, 6 * index + 6);
    };
    const String swapped = idOf("DE-AD-BE-EF-00-01", "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(part(swapped, 0), part(id, 1));
    EXPECT_EQ(part(swapped, 1), part(id, 0));
    EXPECT_EQ(part(swapped, 2), part(id, 2));

    for (auto change : std::initializer_list<void (*)(ProcessorFacts&)>{
             [](ProcessorFacts& p) { p.vendor = "AuthenticAMD"; }, [](ProcessorFacts& p) { p.brand = "Intel"; },
             [](ProcessorFacts& p) { p.stepping = 10; }, [](ProcessorFacts& p) { p.model = 15; },
             [](ProcessorFacts& p) { p.family = 15; }, [](ProcessorFacts& p) { p.logicalProcessorCount = 4; }}) {
        ProcessorFacts other = someProcessor();
        change(other);
        const String changed = idOf("00-1A-2B-3C-4D-5E", "DE-AD-BE-EF-00-01", other);
        EXPECT_EQ(part(changed, 0), part(id, 0));
        EXPECT_EQ(part(changed, 1), part(id, 1));
        EXPECT_NE(part(changed, 2), part(id, 2));
    }
    ProcessorFacts unused = someProcessor();
    unused.coreCount = 2;
    unused.extendedFamily = 1;
    EXPECT_EQ(idOf("00-1A-2B-3C-4D-5E", "DE-AD-BE-EF-00-01", unused), id);
}

// An address that prints itself its own way.
class CShownAddress : public CMacAddress {
public:
    explicit CShownAddress(const char* shown) : shown_(String::fromCP(shown)) {}
    String toString() const override { return shown_; }

private:
    String shown_;
};

TEST(HardwareId, ReadsOnlyTheDigitsOfHowAnAddressPrintsItself) {
    const CProcessorInformation processor(someProcessor());
    const auto idOfShown = [&](const char* first, const char* second) {
        return CHardwareId(CShownAddress(first), CShownAddress(second), processor).toString();
    };
    EXPECT_EQ(idOfShown("00:1A:2B:3C:4D:5E", "DE-AD:BE-EF:00-01"), idOf("00-1A-2B-3C-4D-5E", "DE-AD-BE-EF-00-01"));
    EXPECT_EQ(idOfShown("", "-:-"), idOf("00-00-00-00-00-00", "00-00-00-00-00-00"));
}

TEST(HardwareId, IsShownInFourGroupsOfFive) {
    ProcessorFacts empty;
    for (const String& id :
         {idOf("00-1A-2B-3C-4D-5E", "DE-AD-BE-EF-00-01"), idOf("FF-FF-FF-FF-FF-FF", "01-00-00-00-00-00"),
          idOf("00-00-00-00-00-00", "00-00-00-00-00-00", empty)})
        EXPECT_TRUE(isInGroups(id.toStdString())) << id.toStdString();
}

} // namespace
} // namespace tavo::win32
