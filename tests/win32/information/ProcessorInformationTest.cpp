#include <windows.h>

#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "data/system/ISystem.h"
#include "tests/support/Matchers.h"
#include "win32/system/CProcessorInformation.h"

namespace tavo::win32 {
namespace {

using testing::Contains;
using testing::Not;

uint32_t word(std::string_view text, size_t index) {
    uint32_t value = 0;
    std::memcpy(&value, text.data() + 4 * index, std::min<size_t>(4, text.size() - std::min(text.size(), 4 * index)));
    return value;
}

// A processor that answers from a table, and zero for any leaf that it does not hold.
class FakeProcessor {
public:
    FakeProcessor& set(uint32_t leaf, CpuidRegisters registers, uint32_t subLeaf = 0) {
        leaves_[{leaf, subLeaf}] = registers;
        return *this;
    }
    FakeProcessor& vendor(uint32_t lastLeaf, std::string_view name) {
        return set(0, {lastLeaf, word(name, 0), word(name, 2), word(name, 1)});
    }
    // The text fills the three leaves' 48 bytes; what it leaves is zero.
    FakeProcessor& brand(std::string_view text) {
        for (uint32_t leaf = 0; leaf < 3; ++leaf) {
            const auto part = text.substr(std::min<size_t>(text.size(), 16 * leaf), 16);
            set(0x80000002 + leaf, {word(part, 0), word(part, 1), word(part, 2), word(part, 3)});
        }
        return *this;
    }

    ProcessorFacts read(int32_t logicalProcessors = 4) {
        return readProcessorFacts(
            [this](uint32_t leaf, uint32_t subLeaf) {
                asked.insert(leaf);
                const auto found = leaves_.find({leaf, subLeaf});
                return found == leaves_.end() ? CpuidRegisters{} : found->second;
            },
            logicalProcessors);
    }

    std::set<uint32_t> asked;

private:
    std::map<std::pair<uint32_t, uint32_t>, CpuidRegisters> leaves_;
};

// An Intel processor of the Kaby Lake kind, as it answers.
FakeProcessor kabyLake() {
    FakeProcessor processor;
    processor.vendor(0x16, "GenuineIntel")
        .set(1, {0x000806EA, 0x00100800, 0x7FFAFBBF, 0xBFEBFBFF})
        .set(4, {0x1C004121, 0x01C0003F, 0x0000003F, 0})
        .set(0x80000000, {0x80000008, 0, 0, 0})
        .brand("       Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz")
        .set(0x80000006, {0, 0, 0x01006040, 0});
    return processor;
}

TEST(ProcessorInformation, ReadsEachFieldFromItsLeaf) {
    const ProcessorFacts facts = kabyLake().read(8);
    EXPECT_EQ(facts.vendor, "GenuineIntel");
    EXPECT_EQ(facts.brand, "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz");
    EXPECT_EQ(facts.stepping, 0xA);
    EXPECT_EQ(facts.model, 0xE);
    EXPECT_EQ(facts.family, 6);
    EXPECT_EQ(facts.processorType, 0);
    EXPECT_EQ(facts.extendedModel, 8);
    EXPECT_EQ(facts.extendedFamily, 0);
    EXPECT_EQ(facts.brandIndex, 0);
    EXPECT_EQ(facts.l2CacheLineSize, 64);
    EXPECT_EQ(facts.l2CacheAssociativity, 6);
    EXPECT_EQ(facts.l2CacheSize, 256);
    EXPECT_EQ(facts.coreCount, 8);
    // Leaf 1 says 16; Windows counts what it schedules on.
    EXPECT_EQ(facts.logicalProcessorCount, 8);

    FakeProcessor upper = kabyLake();
    upper.set(1, {0xFFFFFFFF, 0x000000C5, 0, 0});
    const ProcessorFacts all = upper.read();
    EXPECT_EQ(all.stepping, 0xF);
    EXPECT_EQ(all.model, 0xF);
    EXPECT_EQ(all.family, 0xF);
    EXPECT_EQ(all.processorType, 3);
    EXPECT_EQ(all.extendedModel, 0xF);
    EXPECT_EQ(all.extendedFamily, 0xFF);
    EXPECT_EQ(all.brandIndex, 0xC5);
}

TEST(ProcessorInformation, TheBrandNeedsAllThreeLeavesAndEndsWithThem) {
    FakeProcessor short3 = kabyLake();
    short3.set(0x80000000, {0x80000003, 0, 0, 0});
    const ProcessorFacts noBrand = short3.read();
    EXPECT_EQ(noBrand.brand, "");
    EXPECT_EQ(noBrand.l2CacheSize, 0);
    EXPECT_THAT(short3.asked, Not(Contains(0x80000006u)));

    // Forty-eight characters with no zero behind them.
    const std::string full = "  A brand that fills every byte of all leaves  ";
    const std::string filled = full + std::string(48 - full.size(), 'x');
    FakeProcessor unterminated = kabyLake();
    unterminated.brand(filled);
    EXPECT_EQ(unterminated.read().brand, String::fromCP(filled.c_str()).trim(U' '));
    EXPECT_EQ(unterminated.read().brand.getLength(), 46);

    // A processor whose extended range says nothing repeats its last basic leaf there.
    FakeProcessor old = kabyLake();
    old.set(0x80000000, {0x16, 0, 0, 0});
    EXPECT_EQ(old.read().brand, "");
    EXPECT_THAT(old.asked, Not(Contains(0x80000002u)));
}

TEST(ProcessorInformation, TheCoreCountComesFromTheFirstCacheOfLeaf4) {
    const std::pair<uint32_t, int32_t> cases[] = {
        {0xFC000121, 64},
        {0x00000021, 1},
        {0x04000010, 2},
        // No cache described.
        {0, 0},
        {0xFC00000F, 0},
    };
    for (const auto& [eax, cores] : cases) {
        FakeProcessor processor = kabyLake();
        processor.set(4, {eax, 0, 0, 0});
        EXPECT_EQ(processor.read().coreCount, cores) << std::hex << eax;
    }

    // Leaf 4 is asked only of processors that have it, whatever its registers would say.
    FakeProcessor early = kabyLake();
    early.vendor(3, "GenuineIntel");
    EXPECT_EQ(early.read().coreCount, 0);
    EXPECT_THAT(early.asked, Not(Contains(4u)));
    EXPECT_EQ(early.read().family, 6);
}

TEST(ProcessorInformation, AProcessorWithoutLeavesHasOnlyItsVendor) {
    FakeProcessor bare;
    bare.vendor(0, "AuthenticAMD").set(1, {0x00000F41, 0, 0, 0});
    const ProcessorFacts facts = bare.read(2);
    EXPECT_EQ(facts.vendor, "AuthenticAMD");
    EXPECT_EQ(facts.family, 0);
    EXPECT_EQ(facts.brand, "");
    EXPECT_EQ(facts.coreCount, 0);
    EXPECT_EQ(facts.logicalProcessorCount, 2);
    EXPECT_EQ(bare.asked, (std::set<uint32_t>{0, 0x80000000}));
}

TEST(ProcessorInformation, TheRunningProcessorAnswersSanely) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);

    const P<IProcessorInformation> processor = getSystem()->getProcessorInformation();
    ASSERT_TRUE(processor);
    EXPECT_EQ(processor->getVendor().getLength(), 12);
    EXPECT_EQ(processor->getLogicalProcessorCount(), static_cast<int32_t>(system.dwNumberOfProcessors));
    EXPECT_GT(processor->getFamily(), 0);

    const CpuidRegisters signature = executeCpuid(1, 0);
    EXPECT_EQ(processor->getStepping(), static_cast<int32_t>(signature.eax & 0xF));
    EXPECT_EQ(processor->getBrandString(), processor->getBrandString().trim(U' '));
    EXPECT_EQ(getSystem()->getProcessorInformation()->getBrandString(), processor->getBrandString());
}

} // namespace
} // namespace tavo::win32
