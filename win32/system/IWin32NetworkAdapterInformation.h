#pragma once

#include "core/object/IComparable.h"
#include "data/system/INetworkAdapterInformation.h"

namespace tavo::win32 {

// What the registry's network adapter class says of an adapter. Adapters compare so that an ascending sort puts the
// physical ones first, and among equals those of the larger bus type first.
class IWin32NetworkAdapterInformation : public virtual INetworkAdapterInformation, public virtual IComparable {
public:
    // False, as is the bus type -1, for an adapter that the registry does not know.
    virtual bool isPhysical() const = 0;
    // The opposite of isPhysical().
    virtual bool isVirtual() const = 0;
    // The registry's number for the bus, such as 5 for PCI: 0 when the adapter's key has none, -1 when it cannot be
    // read.
    virtual int getBusType() const = 0;
};

} // namespace tavo::win32
