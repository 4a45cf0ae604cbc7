#include "win32/system/CNetworkAdapterInformation.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/error/Errors.h"
#include "core/error/Win32Error.h"
#include "core/object/Cast.h"
#include "core/object/TUniqueHandle.h"
#include "data/values/Scalars.h"

namespace tavo::win32 {
namespace {

using RegistryKey = TUniqueHandle<HKEY, RegCloseKey>;

// The physical-adapter flag of the network class's "Characteristics".
constexpr int kPhysicalAdapter = 0x4;
// What a key without "Characteristics" counts as: physical.
constexpr int kNoCharacteristics = -1;
constexpr int kNoBusTypeValue = 0;
constexpr int kUnreadableBusType = -1;
constexpr DWORD kLeastNameLength = 2048;

constexpr ULONG kFirstListSize = 15000;
constexpr int kListAttempts = 4;

// Null when the key does not exist.
RegistryKey openKey(HKEY parent, const wchar_t* path) {
    RegistryKey key;
    const LSTATUS status = RegOpenKeyExW(parent, path, 0, KEY_READ, key.put());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        raiseWin32Error(status);
    return key;
}

// In the registry's order. A failure part way ends the list.
std::vector<std::wstring> listSubKeys(HKEY key) {
    DWORD longest = 0;
    if (const LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
        status != ERROR_SUCCESS)
        raiseWin32Error(status);
    std::vector<wchar_t> name(std::max(2 * longest, kLeastNameLength) + 2);
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        auto length = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return names;
        names.emplace_back(name.data(), length);
    }
}

bool hasValue(HKEY key, const wchar_t* name) {
    return RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// A DWORD; the default for a value that is missing or of another kind. A value longer than a DWORD raises.
int readNumber(HKEY key, const wchar_t* name, int defaultValue) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return defaultValue;
    if (status != ERROR_SUCCESS)
        raiseWin32Error(status);
    return type == REG_DWORD && size == sizeof value ? static_cast<int>(value) : defaultValue;
}

// Nothing for a value that is missing, empty or of another kind than REG_SZ. The text ends at its first zero, so a
// value stored without one loses nothing.
std::optional<String> readText(HKEY key, const wchar_t* name) {
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND || (status == ERROR_SUCCESS && type != REG_SZ))
        return std::nullopt;
    if (status != ERROR_SUCCESS)
        raiseWin32Error(status);
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1);
    status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    if (status != ERROR_SUCCESS)
        raiseWin32Error(status);
    if (type != REG_SZ || size <= 1)
        return std::nullopt;
    const auto length = std::find(text.begin(), text.begin() + size / sizeof(wchar_t), L'\0') - text.begin();
    return String::fromWChar(text.data(), static_cast<int>(length));
}

int readBusType(HKEY key) {
    constexpr const wchar_t* kBusType = L"BusType";
    if (!hasValue(key, kBusType))
        return kNoBusTypeValue;
    try {
        return CInt::parse(readText(key, kBusType).value_or(String("-1")));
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

const RegistryKeyName kNetworkAdapterClass = {
    HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Control\Class\{4D36E972-E325-11CE-BFC1-08002BE10318})"};

AdapterClassFacts readAdapterClassFacts(const RegistryKeyName& adapterClass, const String& adapterName) {
    AdapterClassFacts facts;
    try {
        const RegistryKey classKey = openKey(adapterClass.root, adapterClass.path);
        if (!classKey)
            return facts;
        for (const std::wstring& name : listSubKeys(classKey.get())) {
            const RegistryKey key = openKey(classKey.get(), name.c_str());
            if (!key)
                continue;
            const String instance = readText(key.get(), L"NetCfgInstanceId").value_or(String());
            if (instance.isEmpty() || !instance->equalsNoCaseFromIndex(adapterName.get()))
                continue;
            facts.physical = (readNumber(key.get(), L"Characteristics", kNoCharacteristics) & kPhysicalAdapter) != 0;
            facts.busType = readBusType(key.get());
            return facts;
        }
    } catch (...) {
        // The registry is only a hint: what could not be read keeps its default.
    }
    return facts;
}

CNetworkAdapterInformation::CNetworkAdapterInformation(const IP_ADAPTER_ADDRESSES& entry)
    : CNetworkAdapterInformation(entry,
                                 readAdapterClassFacts(kNetworkAdapterClass, String::fromCP(entry.AdapterName))) {}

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

P<IArray> makeNetworkAdapters(const IP_ADAPTER_ADDRESSES* list, const RegistryKeyName& adapterClass) {
    const P<IArray> adapters = createEmptyArray();
    for (const IP_ADAPTER_ADDRESSES* entry = list; entry; entry = entry->Next)
        if (isListed(*entry))
            adapters->add(createObject<CNetworkAdapterInformation>(
                              *entry, readAdapterClassFacts(adapterClass, String::fromCP(entry->AdapterName)))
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
