#pragma once

#include "core/text/String.h"

namespace tavo {

class CMacAddress;

// An Ethernet or wireless adapter of the machine, as it was when the object was made. Immutable; any thread may read
// it.
class INetworkAdapterInformation : public virtual IBase {
public:
    // The adapter's own description; where it has none, its system name.
    virtual String getDescription() const = 0;
    // The name that people gave it; where it has none, its system name.
    virtual String getFriendlyName() const = 0;
    // Empty when it has none.
    virtual String getDnsSuffix() const = 0;
    // The adapter's own object; "00-00-00-00-00-00" when the adapter has no hardware address.
    virtual P<CMacAddress> getMacAddress() const = 0;
    virtual bool isDhcpEnabled() const = 0;
};

} // namespace tavo
