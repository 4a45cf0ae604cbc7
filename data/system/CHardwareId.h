#pragma once

#include "core/object/CObject.h"
#include "core/text/String.h"
#include "data/collections/IEnum.h"

namespace tavo {

class CMacAddress;
class IProcessorInformation;

// A text that names this machine: a digest of two hardware addresses and of the processor's vendor, brand, stepping,
// model, family and processor count, in base 36 with a check part. The same facts give the same text, in every build
// and every process. Immutable; any thread may read it.
class CHardwareId : public CObject {
public:
    // Keeps none of its arguments.
    CHardwareId(const CMacAddress& first, const CMacAddress& second, const IProcessorInformation& processor);

    // Twenty digits and capital letters in four groups of five: "0A1B2-C3D4E-5F6G7-H8I9J".
    String toString() const override;

private:
    String id_;
};

// The hardware id of the first two of the adapters, INetworkAdapterInformation that are IComparable, in ascending
// order; an address that no adapter supplies is all zero. Throws CCastError for an element that is not comparable.
P<CHardwareId> makeHardwareId(IEnum* adapters, const IProcessorInformation& processor);

} // namespace tavo
