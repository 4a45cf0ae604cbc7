#include <winsock2.h>

#include <iphlpapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/object/Cast.h"
#include "data/collections/IArray.h"
#include "data/system/CHardwareId.h"
#include "data/system/CMacAddress.h"
#include "data/system/ISystem.h"
#include "data/uri/CURI.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/system/CNetworkAdapterInformation.h"
#include "win32/system/CProcessorInformation.h"
#include "win32/system/CRegistryValueStore.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;

struct Entry {
    const char* name;
    const wchar_t* description = L"";
    const wchar_t* friendlyName = L"";
    std::vector<uint8_t> address = {};
    IFTYPE type = IF_TYPE_ETHERNET_CSMACD;
    ULONG flags = 0;
    const wchar_t* dnsSuffix = L"";
};

// GetAdaptersAddresses' list of the entries, in their order. It points into the entries, which must outlive it.
class AdapterList {
public:
    explicit AdapterList(const std::vector<Entry>& entries) : records_(entries.size()) {
        for (size_t i = 0; i < entries.size(); ++i) {
            IP_ADAPTER_ADDRESSES& record = records_[i];
            const Entry& entry = entries[i];
            record.Length = sizeof record;
            record.Next = i + 1 < entries.size() ? &records_[i + 1] : nullptr;
            record.AdapterName = const_cast<char*>(entry.name);
            record.Description = const_cast<wchar_t*>(entry.description);
            record.FriendlyName = const_cast<wchar_t*>(entry.friendlyName);
            record.DnsSuffix = const_cast<wchar_t*>(entry.dnsSuffix);
            std::copy(entry.address.begin(), entry.address.end(), record.PhysicalAddress);
            record.PhysicalAddressLength = static_cast<ULONG>(entry.address.size());
            record.IfType = entry.type;
            record.Flags = entry.flags;
        }
    }

    const IP_ADAPTER_ADDRESSES* get() const { return records_.empty() ? nullptr : records_.data(); }
    const IP_ADAPTER_ADDRESSES& operator[](size_t i) const { return records_[i]; }

private:
    std::vector<IP_ADAPTER_ADDRESSES> records_;
};

P<CNetworkAdapterInformation> makeAdapter(const Entry& entry, bool physical, int busType) {
    return createObject<CNetworkAdapterInformation>(AdapterList({entry})[0], AdapterClassFacts{physical, busType});
}

TEST(NetworkAdapter, ReadsItsEntry) {
    const AdapterList list({
        {"{1B5C}",
         L"Intel(R) Ethernet",
         L"Local Area Connection",
         {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e},
         IF_TYPE_ETHERNET_CSMACD,
         IP_ADAPTER_DHCP_ENABLED | IP_ADAPTER_DDNS_ENABLED,
         L"example.org"},
        // A longer address is cut to six bytes; none at all is zero.
        {"{2C6D}", L"", L"", {1, 2, 3, 4, 5, 6, 7, 8}, IF_TYPE_IEEE80211, IP_ADAPTER_DDNS_ENABLED},
        {"{3D7E}", L"Tunnel", L"", {}},
    });
    const CNetworkAdapterInformation first(list[0], {});
    EXPECT_EQ(first.getDescription(), "Intel(R) Ethernet");
    EXPECT_EQ(first.getFriendlyName(), "Local Area Connection");
    EXPECT_EQ(first.getDnsSuffix(), "example.org");
    EXPECT_EQ(first.getMacAddress()->toString(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(first.getMacAddress(), first.getMacAddress());
    EXPECT_TRUE(first.isDhcpEnabled());

    const CNetworkAdapterInformation second(list[1], {});
    EXPECT_EQ(second.getDescription(), "{2C6D}");
    EXPECT_EQ(second.getFriendlyName(), "{2C6D}");
    EXPECT_EQ(second.getDnsSuffix(), "");
    EXPECT_EQ(second.getMacAddress()->toString(), "01-02-03-04-05-06");
    EXPECT_FALSE(second.isDhcpEnabled());

    const CNetworkAdapterInformation third(list[2], {true, 5});
    EXPECT_EQ(third.getDescription(), "Tunnel");
    EXPECT_EQ(third.getFriendlyName(), "{3D7E}");
    EXPECT_EQ(third.getMacAddress()->toString(), "00-00-00-00-00-00");
    EXPECT_TRUE(third.isPhysical());
    EXPECT_FALSE(third.isVirtual());
    EXPECT_EQ(third.getBusType(), 5);
}

// A network adapter class of the test's own below HKEY_CURRENT_USER.
class AdapterClass : public testing::Test {
protected:
    static constexpr const wchar_t* kPath = LR"(Software\tavo tests\network adapter class)";

    static constexpr const wchar_t* kTop = LR"(Software\tavo tests)";
    static constexpr const char* kURI = "registry:HKEY_CURRENT_USER/Software/tavo%20tests/network%20adapter%20class";

    AdapterClass() { RegDeleteTreeW(HKEY_CURRENT_USER, kTop); }
    ~AdapterClass() override { RegDeleteTreeW(HKEY_CURRENT_USER, kTop); }

    void addKey(const wchar_t* name, std::initializer_list<std::pair<const wchar_t*, std::wstring>> texts,
                std::initializer_list<std::pair<const wchar_t*, DWORD>> numbers = {}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kPath) + L"\\" + name).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (const auto& [value, text] : texts)
            RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        for (const auto& [value, number] : numbers)
            RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
        RegCloseKey(key);
    }

    void addRawValue(const wchar_t* keyName, const wchar_t* value, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(kPath) + L"\\" + keyName).c_str(), 0, KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
        RegSetValueExW(key, value, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }

    AdapterClassFacts read(const char* adapter) const { return lookUpAdapterClass(kURI, String::fromCP(adapter)); }

    static void expectFacts(const AdapterClassFacts& facts, bool physical, int busType, const char* adapter) {
        EXPECT_EQ(facts.physical, physical) << adapter;
        EXPECT_EQ(facts.busType, busType) << adapter;
    }
};

TEST_F(AdapterClass, TheKeyThatNamesTheAdapterTellsWhetherItIsPhysicalAndItsBus) {
    addKey(L"0000", {{L"NetCfgInstanceId", L"{AAAA-1}"}, {L"BusType", L"5"}}, {{L"Characteristics", 0x84}});
    addKey(L"0001", {{L"NetCfgInstanceId", L"{bbbb-2}"}}, {{L"Characteristics", 0x1}});
    addKey(L"0002", {{L"NetCfgInstanceId", L"{CCCC-3}"}, {L"BusType", L"PCI"}});
    addKey(L"0003", {{L"NetCfgInstanceId", L"{DDDD-4}"}}, {{L"Characteristics", 0x4}, {L"BusType", 5}});
    addKey(L"0004", {{L"NetCfgInstanceId", L"{EEEE-5}"}, {L"Characteristics", L"0"}, {L"BusType", L"15"}});
    addKey(L"0005", {{L"NetCfgInstanceId", L"{FFFF-6}"}, {L"BusType", L"15"}});
    const uint64_t tooLong = 0;
    addRawValue(L"0005", L"Characteristics", REG_QWORD, &tooLong, sizeof tooLong);
    addKey(L"0006", {{L"NetCfgInstanceId", L"{AAAA-1}"}, {L"BusType", L"7"}}, {{L"Characteristics", 0x1}});
    addKey(L"0007", {{L"BusType", L"9"}});
    addKey(L"0008", {{L"NetCfgInstanceId", L"{9999-9}"}, {L"BusType", L"-3"}});
    addRawValue(L"0008", L"NetCfgInstanceId", REG_SZ, L"{8888-8}", 8 * sizeof(wchar_t));

    expectFacts(read("{AAAA-1}"), true, 5, "the first key that names it");
    expectFacts(read("{aaaa-1}"), true, 5, "letter case");
    expectFacts(read("{BBBB-2}"), false, 0, "virtual, without a bus");
    expectFacts(read("{CCCC-3}"), true, -1, "no characteristics, a bus that is no number");
    expectFacts(read("{DDDD-4}"), true, -1, "a bus that is no text");
    expectFacts(read("{EEEE-5}"), true, 15, "characteristics that are no number");
    expectFacts(read("{FFFF-6}"), false, -1, "characteristics that cannot be read");
    expectFacts(read("{8888-8}"), true, -3, "a name stored without its terminator");
    for (const char* unknown : {"{AAAA-", "{AAAA-1}x", "{9999-9}", "", "{0000-0}"})
        expectFacts(read(unknown), false, -1, unknown);
}

TEST_F(AdapterClass, AMissingClassGivesTheDefaults) {
    expectFacts(read("{AAAA-1}"), false, -1, "no class key");
    expectFacts(readAdapterClassFacts(nullptr, "{AAAA-1}"), false, -1, "no store");
    expectFacts(lookUpAdapterClass("none:class", "{AAAA-1}"), false, -1, "a URI that no store serves");
    expectFacts(lookUpAdapterClass("registry:HKEY_NOWHERE/class", "{AAAA-1}"), false, -1, "a URI that fails");
}

TEST_F(AdapterClass, IsLookedUpInTheStoreThatItsURINames) {
    const RegistryPath path = splitRegistryPath(createObject<CURI>(kNetworkAdapterClass)->getPath());
    EXPECT_EQ(path.baseKey, "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(path.keyPath, LR"(SYSTEM\CurrentControlSet\Control\Class\{4D36E972-E325-11CE-BFC1-08002BE10318})");

    const ScratchFolder folder;
    const P<IURI> json = folder.write("class.json", R"({"0000": {"NetCfgInstanceId": "{other}"},
        "0001": {"NetCfgInstanceId": "{JSON-1}", "Characteristics": 4, "BusType": "5"}})");
    expectFacts(lookUpAdapterClass(json->toString(), "{json-1}"), true, 5, "a class in a file");
}

TEST_F(AdapterClass, OnlyEthernetAndWirelessAdaptersAreListedInTheirOrder) {
    addKey(L"0000", {{L"NetCfgInstanceId", L"{wlan}"}, {L"BusType", L"15"}}, {{L"Characteristics", 0x84}});
    const AdapterList list({
        {"{loopback}", L"Loopback", L"", {}, IF_TYPE_SOFTWARE_LOOPBACK},
        {"{wlan}", L"Wireless", L"", {0xaa, 1, 2, 3, 4, 5}, IF_TYPE_IEEE80211},
        {"{tunnel}", L"Tunnel", L"", {}, IF_TYPE_TUNNEL},
        {"{lan}", L"Wired", L"", {0xbb, 1, 2, 3, 4, 5}, IF_TYPE_ETHERNET_CSMACD},
        {"{ppp}", L"Dial-up", L"", {}, IF_TYPE_PPP},
    });
    const P<IArray> adapters = makeNetworkAdapters(list.get(), kURI);
    ASSERT_EQ(adapters->getCount(), 2);
    const auto* wireless = castOrThrow<IWin32NetworkAdapterInformation>(adapters->getAt(0));
    const auto* wired = castOrThrow<IWin32NetworkAdapterInformation>(adapters->getAt(1));
    EXPECT_EQ(wireless->getDescription(), "Wireless");
    EXPECT_TRUE(wireless->isPhysical());
    EXPECT_EQ(wireless->getBusType(), 15);
    EXPECT_EQ(wired->getDescription(), "Wired");
    EXPECT_FALSE(wired->isPhysical());
    EXPECT_EQ(wired->getBusType(), -1);

    EXPECT_EQ(makeNetworkAdapters(nullptr, kURI)->getCount(), 0);
}

TEST(NetworkAdapter, SortsPhysicalAdaptersFirstAndLargerBusesFirst) {
    const auto physical5 = makeAdapter({"a"}, true, 5);
    const auto physical15 = makeAdapter({"b"}, true, 15);
    const auto virtual15 = makeAdapter({"c"}, false, 15);
    EXPECT_EQ(physical5->compareTo(physical15.get()), 1);
    EXPECT_EQ(physical15->compareTo(physical5.get()), -1);
    EXPECT_EQ(physical5->compareTo(makeAdapter({"d"}, true, 5).get()), 0);
    EXPECT_EQ(virtual15->compareTo(physical15.get()), 1);
    EXPECT_EQ(physical5->compareTo(virtual15.get()), -1);
    EXPECT_EQ(physical5->compareTo(makeMacAddress().get()), 1);

    const P<CNetworkAdapterInformation> unsorted[] = {
        makeAdapter({"v0"}, false, 0), physical5,  makeAdapter({"v20"}, false, 20),
        makeAdapter({"p0"}, true, 0),  physical15, makeAdapter({"unread"}, true, -1)};
    const P<IArray> adapters = createEmptyArray();
    for (const auto& adapter : unsorted)
        adapters->add(adapter.get());
    adapters->sort(true);
    std::vector<std::string> order;
    order.reserve(adapters->getCount());
    for (int i = 0; i < adapters->getCount(); ++i)
        order.push_back(castOrThrow<INetworkAdapterInformation>(adapters->getAt(i))->getDescription().toStdString());
    EXPECT_THAT(order, ElementsAre("b", "a", "p0", "unread", "v20", "v0"));
}

TEST(NetworkAdapter, TheHardwareIdTakesTheFirstTwoAdaptersInOrder) {
    ProcessorFacts facts;
    facts.vendor = "GenuineIntel";
    facts.family = 6;
    const CProcessorInformation processor(facts);
    const auto idOf = [&](std::initializer_list<P<CNetworkAdapterInformation>> list) {
        const P<IArray> adapters = createEmptyArray();
        for (const auto& adapter : list)
            adapters->add(adapter.get());
        return makeHardwareId(adapters->getEnum().get(), processor)->toString();
    };
    const auto idOfAddresses = [&](const char* first, const char* second) {
        return CHardwareId(*makeMacAddress(first), *makeMacAddress(second), processor).toString();
    };

    const auto pci = makeAdapter({"pci", L"", L"", {0x11, 0, 0, 0, 0, 1}}, true, 5);
    const auto usb = makeAdapter({"usb", L"", L"", {0x22, 0, 0, 0, 0, 2}}, true, 15);
    const auto vpn = makeAdapter({"vpn", L"", L"", {0x33, 0, 0, 0, 0, 3}}, false, 0);
    const String expected = idOfAddresses("22-00-00-00-00-02", "11-00-00-00-00-01");
    EXPECT_EQ(idOf({vpn, pci, usb}), expected);
    EXPECT_EQ(idOf({pci, usb, vpn}), expected);
    EXPECT_EQ(idOf({vpn, usb}), idOfAddresses("22-00-00-00-00-02", "33-00-00-00-00-03"));
    EXPECT_EQ(idOf({vpn}), idOfAddresses("33-00-00-00-00-03", "00-00-00-00-00-00"));
    EXPECT_EQ(idOf({}), idOfAddresses("00-00-00-00-00-00", "00-00-00-00-00-00"));
}

// Stands for GetAdaptersAddresses: it wants `wanted` bytes, and then answers `result`, writing `answer` when that is
// success.
struct AdapterQuery {
    static ULONG WINAPI call(ULONG family, ULONG flags, void*, IP_ADAPTER_ADDRESSES* buffer, ULONG* size) {
        sizes.push_back(*size);
        EXPECT_EQ(family, static_cast<ULONG>(AF_UNSPEC));
        EXPECT_EQ(flags, static_cast<ULONG>(GAA_FLAG_INCLUDE_PREFIX));
        if (*size < wanted || growing) {
            *size = growing ? *size + 1000 : wanted;
            return ERROR_BUFFER_OVERFLOW;
        }
        if (result == NO_ERROR && answer) {
            std::memcpy(buffer, answer, sizeof *answer);
            buffer->Next = nullptr;
        }
        return result;
    }

    static inline std::vector<ULONG> sizes;
    static inline ULONG wanted = 0;
    static inline bool growing = false;
    static inline ULONG result = NO_ERROR;
    static inline const IP_ADAPTER_ADDRESSES* answer = nullptr;
};

TEST(NetworkAdapter, TheListIsAskedForAgainWithTheSizeThatWindowsWants) {
    const AdapterList list({{"{wired}", L"Wired", L"", {0xbb, 1, 2, 3, 4, 5}}});
    const ImportHook hook(L"test_win32_information.exe", "GetAdaptersAddresses", AdapterQuery::call);
    const auto descriptions = [] {
        AdapterQuery::sizes.clear();
        std::vector<std::string> result;
        for (const P<IEnum> adapters = getSystem()->getNetworkAdapters(); adapters->hasMoreElements();)
            result.push_back(
                castOrThrow<INetworkAdapterInformation>(adapters->nextElement().get())->getDescription().toStdString());
        return result;
    };
    AdapterQuery::answer = &list[0];

    AdapterQuery::wanted = 20000;
    EXPECT_THAT(descriptions(), ElementsAre("Wired"));
    EXPECT_THAT(AdapterQuery::sizes, ElementsAre(15000, 20000));

    AdapterQuery::wanted = 0;
    AdapterQuery::result = ERROR_NO_DATA;
    EXPECT_THAT(descriptions(), ElementsAre());
    EXPECT_THAT(AdapterQuery::sizes, ElementsAre(15000));

    // A list that grows while it is asked for.
    AdapterQuery::result = NO_ERROR;
    AdapterQuery::growing = true;
    EXPECT_THAT(descriptions(), ElementsAre());
    EXPECT_THAT(AdapterQuery::sizes, ElementsAre(15000, 16000, 17000, 18000));
    AdapterQuery::growing = false;
}

TEST(NetworkAdapter, NoMemoryForTheListIsAnError) {
    if (sizeof(void*) > 4)
        GTEST_SKIP() << "a 64-bit process may well get 4 GiB";
    const ImportHook hook(L"test_win32_information.exe", "GetAdaptersAddresses", AdapterQuery::call);
    AdapterQuery::wanted = ULONG(-1);
    EXPECT_THAT([] { getSystem()->getNetworkAdapters(); },
                throwsError<COutOfmemoryException>("Not enought memory for 'IP_ADAPTER_ADDRESSES'"));
    AdapterQuery::wanted = 0;
}

// The Ethernet and wireless adapters by another way of asking Windows.
std::vector<std::string> listedAdapterNames() {
    ULONG size = 0;
    GetAdaptersInfo(nullptr, &size);
    std::vector<std::string> names;
    std::vector<uint64_t> buffer(size / sizeof(uint64_t) + 1);
    auto* info = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
    if (size == 0 || GetAdaptersInfo(info, &size) != NO_ERROR)
        return names;
    for (; info; info = info->Next)
        if (info->Type == MIB_IF_TYPE_ETHERNET || info->Type == IF_TYPE_IEEE80211)
            names.emplace_back(info->AdapterName);
    return names;
}

TEST(NetworkAdapter, TheSystemListsTheMachinesAdapters) {
    const P<IEnum> adapters = getSystem()->getNetworkAdapters();
    std::vector<std::string> descriptions;
    while (adapters->hasMoreElements()) {
        const auto* adapter = castOrThrow<IWin32NetworkAdapterInformation>(adapters->nextElement().get());
        EXPECT_NE(adapter->isPhysical(), adapter->isVirtual());
        EXPECT_FALSE(adapter->getDescription().isEmpty());
        EXPECT_EQ(adapter->getMacAddress()->toString().getLength(), 17);
        descriptions.push_back(adapter->getDescription().toStdString());
    }
    EXPECT_EQ(descriptions.size(), listedAdapterNames().size());

    const String id = getSystem()->getHardwareId()->toString();
    EXPECT_EQ(id.getLength(), 23);
    EXPECT_EQ(getSystem()->getHardwareId()->toString(), id);
    std::printf("%d network adapters, hardware id %s\n", static_cast<int>(descriptions.size()),
                id.toStdString().c_str());
}

} // namespace
} // namespace tavo::win32
