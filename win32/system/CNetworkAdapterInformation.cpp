#include "win32/system/CNetworkAdapterInformation.h"

#include <cstdlib>

#include "core/error/Errors.h"
#include "core/object/Cast.h"
#include "core/object/TUniqueHandle.h"
#include "data/collections/Enumerations.h"
#include "data/uri/CURI.h"
#include "data/values/Scalars.h"

namespace tavo::win32 {
namespace {

// The physical-adapter flag of the network class's "Characteristics".
constexpr int kPhysicalAdapter = 0x4;
// What a key without "Characteristics" counts as: physical.
constexpr int kNoCharacteristics = -1;
constexpr int kNoBusTypeValue = 0;
constexpr int kUnreadableBusType = -1;

constexpr ULONG kFirstListSize = 15000;
constexpr int kListAttempts = 4;

int readBusType(IValueStore& key) {
    const String busType("BusType");
    if (!key.hasValue(busType))
        return kNoBusTypeValue;
    try {
        return CInt::parse(key.getString(busType, "-1"));
    } catch (...) {
        return kUnreadableBusType;
    }
}

bool isListed(const IP_ADAPTER_ADDRESSES& entry) {
    return entry.IfType == IF_TYPE_ETHERNET_CSMACD || entry.IfType == IF_TYPE_IEEE80211;
}

// The adapter's GUID, where it has no name of its own.
String orAdapterName(const String& name, const IP_ADAPTER_ADDRESSES& entry) {
    return name.isEmpty() ? String::fromCP(entry.AdapterName) : name;
}

P<CMacAddress> readMacAddress(const IP_ADAPTER_ADDRESSES& entry) {
    if (entry.PhysicalAddressLength == 0)
        return makeMacAddress();
    return makeMacAddress(std::span<const uint8_t, CMacAddress::kSize>(entry.PhysicalAddress, CMacAddress::kSize));
}

} // namespace

const char* const kNetworkAdapterClass =
    "registry:HKEY_LOCAL_MACHINE/SYSTEM/CurrentControlSet/Control/Class/{4D36E972-E325-11CE-BFC1-08002BE10318}";

AdapterClassFacts readAdapterClassFacts(IValueStore* adapterClass, const String& adapterName) {
    AdapterClassFacts facts;
    if (!adapterClass)
        return facts;
    try {
        for (const P<IConstEnum> names = adapterClass->getSubStoreNames(); names->hasMoreElements();) {
            const P<IValueStore> key = adapterClass->getSubStore(nextString(names), StoreMode::kRead);
            if (!key)
                continue;
            const String instance = key->getString("NetCfgInstanceId", String());
            if (instance.isEmpty() || !instance->equalsNoCaseFromIndex(adapterName.get()))
                continue;
            facts.physical = (key->getInt("Characteristics", kNoCharacteristics) & kPhysicalAdapter) != 0;
            facts.busType = readBusType(*key);
            return facts;
        }
    } catch (...) {
        // The registry is only a hint: what could not be read keeps its default.
    }
    return facts;
}

AdapterClassFacts lookUpAdapterClass(const String& classURI, const String& adapterName) {
    try {
        const P<IValueStore> adapterClass =
            getValueStoreManager()->createValueStore(createObject<CURI>(classURI).get(), StoreMode::kRead);
        return readAdapterClassFacts(adapterClass.get(), adapterName);
    } catch (...) {
        return {};
    }
}

CNetworkAdapterInformation::CNetworkAdapterInformation(const IP_ADAPTER_ADDRESSES& entry)
    : CNetworkAdapterInformation(entry, lookUpAdapterClass(kNetworkAdapterClass, String::fromCP(entry.AdapterName))) {}

CNetworkAdapterInformation::CNetworkAdapterInformation(const IP_ADAPTER_ADDRESSES& entry,
                                                       const AdapterClassFacts& facts)
    : description_(orAdapterName(String::fromWChar(entry.Description), entry)),
      friendlyName_(orAdapterName(String::fromWChar(entry.FriendlyName), entry)),
      dnsSuffix_(String::fromWChar(entry.DnsSuffix)),
      busType_(facts.busType),
      physical_(facts.physical),
      dhcpEnabled_((entry.Flags & IP_ADAPTER_DHCP_ENABLED) != 0),
      macAddress_(readMacAddress(entry)) {}

int CNetworkAdapterInformation::compareTo(const IBase* other) const {
    const auto* adapter = cast<IWin32NetworkAdapterInformation>(other);
    if (!adapter)
        return 1;
    if (physical_ != adapter->isPhysical())
        return physical_ ? -1 : 1;
    if (busType_ == adapter->getBusType())
        return 0;
    return busType_ < adapter->getBusType() ? 1 : -1;
}

P<IArray> makeNetworkAdapters(const IP_ADAPTER_ADDRESSES* list, const String& classURI) {
    P<IArray> adapters = createEmptyArray();
    for (const IP_ADAPTER_ADDRESSES* entry = list; entry; entry = entry->Next)
        if (isListed(*entry))
            adapters->add(createObject<CNetworkAdapterInformation>(
                              *entry, lookUpAdapterClass(classURI, String::fromCP(entry->AdapterName)))
                              .get());
    return adapters;
}

P<IArray> listNetworkAdapters() {
    ULONG size = kFirstListSize;
    for (int attempt = 0; attempt < kListAttempts; ++attempt) {
        const TUniqueHandle<void*, std::free> buffer(std::malloc(size));
        if (!buffer)
            throw COutOfmemoryException("Not enought memory for 'IP_ADAPTER_ADDRESSES'", size);
        auto* const list = static_cast<IP_ADAPTER_ADDRESSES*>(buffer.get());
        const ULONG result = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX, nullptr, list, &size);
        if (result == NO_ERROR)
            return makeNetworkAdapters(list);
        if (result != ERROR_BUFFER_OVERFLOW)
            break;
    }
    return createEmptyArray();
}

} // namespace tavo::win32
