#pragma once

#include <cstdint>

#include "core/text/String.h"

namespace tavo {

// What the processor says of itself when it is asked, taken once when the object is made. Each field is 0 (the texts
// empty) where the processor does not tell. Immutable; any thread may read it.
class IProcessorInformation : public virtual IBase {
public:
    // Twelve characters, such as "GenuineIntel".
    virtual String getVendor() const = 0;
    // The marketing name, without the blanks that pad it.
    virtual String getBrandString() const = 0;
    virtual int32_t getStepping() const = 0;
    virtual int32_t getModel() const = 0;
    virtual int32_t getFamily() const = 0;
    virtual int32_t getProcessorType() const = 0;
    virtual int32_t getExtendedModel() const = 0;
    virtual int32_t getExtendedFamily() const = 0;
    virtual int32_t getBrandIndex() const = 0;
    // Bytes.
    virtual int32_t getL2CacheLineSize() const = 0;
    // The processor's own code for it, not a number of ways.
    virtual int32_t getL2CacheAssociativity() const = 0;
    // Kilobytes.
    virtual int32_t getL2CacheSize() const = 0;
    // The processors that Windows schedules on.
    virtual int32_t getLogicalProcessorCount() const = 0;
    // The cores that one package can have, as far as the processor tells; 0 when it does not.
    virtual int32_t getCoreCount() const = 0;
};

} // namespace tavo
