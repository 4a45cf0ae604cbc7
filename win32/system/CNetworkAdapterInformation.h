#pragma once

#include <winsock2.h>

#include <iphlpapi.h>

#include "core/object/CObject.h"
#include "data/collections/IArray.h"
#include "data/store/IValueStore.h"
#include "data/system/CMacAddress.h"
#include "win32/system/IWin32NetworkAdapterInformation.h"

namespace tavo::win32 {

// What the key of an adapter below the network adapter class says, as IWin32NetworkAdapterInformation answers it: an
// adapter is physical when its "Characteristics" have the physical flag or are missing, and its bus type is the number
// that the text "BusType" holds.
struct AdapterClassFacts {
    bool physical = false;
    int busType = -1;
};

// The URI of the class of network adapters, whose sub keys name their adapters in "NetCfgInstanceId".
extern const char* const kNetworkAdapterClass;

// Looks in the sub stores of `adapterClass`, in their order, for the first one that names the adapter, case ignored.
// No class, an adapter that no sub store names, or a class that cannot be read up to its sub store, gives the
// defaults; a failure while that sub store is read leaves what was read before. Never throws.
AdapterClassFacts readAdapterClassFacts(IValueStore* adapterClass, const String& adapterName);

// The same in the class at `classURI`, which the value-store manager opens for reading.
AdapterClassFacts lookUpAdapterClass(const String& classURI, const String& adapterName);

// One adapter of GetAdaptersAddresses, as it was when the object was made.
class CNetworkAdapterInformation : public CObject, public virtual IWin32NetworkAdapterInformation {
public:
    // Reads the entry, and looks the adapter up in the registry's network adapter class.
    explicit CNetworkAdapterInformation(const IP_ADAPTER_ADDRESSES& entry);
    // Reads the entry only. The object keeps nothing of it.
    CNetworkAdapterInformation(const IP_ADAPTER_ADDRESSES& entry, const AdapterClassFacts& facts);

    String getDescription() const override { return description_; }
    String getFriendlyName() const override { return friendlyName_; }
    String getDnsSuffix() const override { return dnsSuffix_; }
    P<CMacAddress> getMacAddress() const override { return macAddress_; }
    bool isDhcpEnabled() const override { return dhcpEnabled_; }

    bool isPhysical() const override { return physical_; }
    bool isVirtual() const override { return !physical_; }
    int getBusType() const override { return busType_; }

    // 1 for an object that is no IWin32NetworkAdapterInformation.
    int compareTo(const IBase* other) const override;

private:
    String description_;
    String friendlyName_;
    String dnsSuffix_;
    int busType_;
    bool physical_;
    bool dhcpEnabled_;
    P<CMacAddress> macAddress_;
};

// A new object for each Ethernet or wireless adapter of the list, in its order, looked up in the class at `classURI`.
P<IArray> makeNetworkAdapters(const IP_ADAPTER_ADDRESSES* list, const String& classURI = kNetworkAdapterClass);

// Every Ethernet or wireless adapter that Windows knows, in its order; none when it cannot tell. Throws
// COutOfmemoryException when there is no memory for Windows' answer.
P<IArray> listNetworkAdapters();

} // namespace tavo::win32
