#include "win32/system/CProcessorInformation.h"

#include <windows.h>

#include <cpuid.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace tavo::win32 {
namespace {

constexpr uint32_t kVendorLeaf = 0;
constexpr uint32_t kSignatureLeaf = 1;
constexpr uint32_t kCacheParametersLeaf = 4;
constexpr uint32_t kExtendedLeaves = 0x80000000;
constexpr uint32_t kFirstBrandLeaf = 0x80000002;
constexpr uint32_t kLastBrandLeaf = 0x80000004;
constexpr uint32_t kL2CacheLeaf = 0x80000006;

constexpr size_t kVendorLength = 12;
constexpr size_t kBrandLength = 48;

int32_t bits(uint32_t value, int shift, uint32_t mask) {
    return static_cast<int32_t>((value >> shift) & mask);
}

// The text up to its first zero, or all of it when it has none.
String codePageText(const char* data, size_t size) {
    return String::fromCP(data, static_cast<int>(std::find(data, data + size, '\0') - data));
}

String readVendor(const CpuidRegisters& registers) {
    char text[kVendorLength] = {};
    for (size_t i = 0; const uint32_t word : {registers.ebx, registers.edx, registers.ecx})
        std::memcpy(text + 4 * i++, &word, sizeof word);
    return codePageText(text, sizeof text);
}

String readBrand(const CpuidQuery& cpuid) {
    char text[kBrandLength] = {};
    for (uint32_t leaf = kFirstBrandLeaf; leaf <= kLastBrandLeaf; ++leaf) {
        const CpuidRegisters registers = cpuid(leaf, 0);
        const std::array words = {registers.eax, registers.ebx, registers.ecx, registers.edx};
        std::memcpy(text + (leaf - kFirstBrandLeaf) * sizeof words, words.data(), sizeof words);
    }
    return codePageText(text, sizeof text).trim(U' ');
}

} // namespace

ProcessorFacts readProcessorFacts(const CpuidQuery& cpuid, int32_t logicalProcessors) {
    ProcessorFacts facts;
    const CpuidRegisters vendor = cpuid(kVendorLeaf, 0);
    const uint32_t lastLeaf = vendor.eax;
    facts.vendor = readVendor(vendor);

    if (lastLeaf >= kSignatureLeaf) {
        const CpuidRegisters signature = cpuid(kSignatureLeaf, 0);
        facts.stepping = bits(signature.eax, 0, 0xF);
        facts.model = bits(signature.eax, 4, 0xF);
        facts.family = bits(signature.eax, 8, 0xF);
        facts.processorType = bits(signature.eax, 12, 0x3);
        facts.extendedModel = bits(signature.eax, 16, 0xF);
        facts.extendedFamily = bits(signature.eax, 20, 0xFF);
        facts.brandIndex = bits(signature.ebx, 0, 0xFF);
    }
    // Leaf 4 describes one cache per sub-leaf; the first tells how many cores share the package.
    if (lastLeaf >= kCacheParametersLeaf) {
        const uint32_t cache = cpuid(kCacheParametersLeaf, 0).eax;
        if ((cache & 0xF0) != 0)
            facts.coreCount = bits(cache, 26, 0x3F) + 1;
    }

    const uint32_t lastExtendedLeaf = cpuid(kExtendedLeaves, 0).eax;
    // Below the extended range, the answer is no leaf count but what some processors repeat of their last basic leaf.
    if (lastExtendedLeaf >= kLastBrandLeaf)
        facts.brand = readBrand(cpuid);
    if (lastExtendedLeaf >= kL2CacheLeaf) {
        const uint32_t l2 = cpuid(kL2CacheLeaf, 0).ecx;
        facts.l2CacheLineSize = bits(l2, 0, 0xFF);
        facts.l2CacheAssociativity = bits(l2, 12, 0xF);
        facts.l2CacheSize = bits(l2, 16, 0xFFFF);
    }
    facts.logicalProcessorCount = logicalProcessors;
    return facts;
}

CpuidRegisters executeCpuid(uint32_t leaf, uint32_t subLeaf) {
    CpuidRegisters registers;
    __cpuid_count(leaf, subLeaf, registers.eax, registers.ebx, registers.ecx, registers.edx);
    return registers;
}

CProcessorInformation::CProcessorInformation()
    : facts_([] {
          SYSTEM_INFO system{};
          GetSystemInfo(&system);
          return readProcessorFacts(executeCpuid, static_cast<int32_t>(system.dwNumberOfProcessors));
      }()) {}

P<CProcessorInformation> makeProcessorInformation() {
    return createObject<CProcessorInformation>();
}

} // namespace tavo::win32
