#pragma once

#include <cstdint>
#include <functional>

#include "core/object/CObject.h"
#include "data/system/IProcessorInformation.h"

namespace tavo::win32 {

// The four registers that the CPUID instruction answers.
struct CpuidRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// Executes CPUID for a leaf and sub-leaf.
using CpuidQuery = std::function<CpuidRegisters(uint32_t leaf, uint32_t subLeaf)>;

// What IProcessorInformation answers, field by field.
struct ProcessorFacts {
    String vendor;
    String brand;
    int32_t stepping = 0;
    int32_t model = 0;
    int32_t family = 0;
    int32_t processorType = 0;
    int32_t extendedModel = 0;
    int32_t extendedFamily = 0;
    int32_t brandIndex = 0;
    int32_t l2CacheLineSize = 0;
    int32_t l2CacheAssociativity = 0;
    int32_t l2CacheSize = 0;
    int32_t logicalProcessorCount = 0;
    int32_t coreCount = 0;
};

// Asks only for the leaves that the processor says it has. `logicalProcessors` is what Windows counts: CPUID tells
// only of one package.
ProcessorFacts readProcessorFacts(const CpuidQuery& cpuid, int32_t logicalProcessors);

// The instruction itself.
CpuidRegisters executeCpuid(uint32_t leaf, uint32_t subLeaf);

// The processor of this machine, asked when the object is made.
class CProcessorInformation : public CObject, public virtual IProcessorInformation {
public:
    // Runs CPUID, and asks Windows for the number of processors.
    CProcessorInformation();
    explicit CProcessorInformation(const ProcessorFacts& facts) : facts_(facts) {}

    String getVendor() const override { return facts_.vendor; }
    String getBrandString() const override { return facts_.brand; }
    int32_t getStepping() const override { return facts_.stepping; }
    int32_t getModel() const override { return facts_.model; }
    int32_t getFamily() const override { return facts_.family; }
    int32_t getProcessorType() const override { return facts_.processorType; }
    int32_t getExtendedModel() const override { return facts_.extendedModel; }
    int32_t getExtendedFamily() const override { return facts_.extendedFamily; }
    int32_t getBrandIndex() const override { return facts_.brandIndex; }
    int32_t getL2CacheLineSize() const override { return facts_.l2CacheLineSize; }
    int32_t getL2CacheAssociativity() const override { return facts_.l2CacheAssociativity; }
    int32_t getL2CacheSize() const override { return facts_.l2CacheSize; }
    int32_t getLogicalProcessorCount() const override { return facts_.logicalProcessorCount; }
    int32_t getCoreCount() const override { return facts_.coreCount; }

private:
    const ProcessorFacts facts_;
};

P<CProcessorInformation> makeProcessorInformation();

} // namespace tavo::win32
