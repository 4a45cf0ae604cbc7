#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Matchers.h"
#include "win32/files/CDeviceManager.h"
#include "win32/files/CFileSystemVolume.h"

// The device walk on a device tree of the test's own, since Wine lists no disks.
namespace tavo::win32 {
namespace {

const HDEVINFO kSet = reinterpret_cast<HDEVINFO>(0x5E7);
constexpr wchar_t kVolumeName[] = LR"(\\?\Volume{0000000a-0000-0000-0000-000000000000}\)";
constexpr wchar_t kInterfacePath[] = LR"(\\?\storage#volume#1#{53f5630d-b6bf-11d0-94f2-00a0c91efb8b})";

struct Property {
    DWORD type = REG_SZ;
    std::vector<std::byte> bytes;
};

Property text(std::wstring_view value, DWORD type = REG_SZ) {
    const auto* bytes = reinterpret_cast<const std::byte*>(value.data());
    // With its zero.
    return {type, std::vector<std::byte>(bytes, bytes + (value.size() + 1) * sizeof(wchar_t))};
}

struct Device {
    DEVINST parent = 0;
    std::wstring id;
    std::map<DWORD, Property> properties;
};

// A volume on a disk on a USB port, as Windows would describe them.
struct Tree {
    std::map<DEVINST, Device> devices = {
        {1, {2, LR"(STORAGE\VOLUME\1)", {}}},
        {2, {3, LR"(USBSTOR\DISK&VEN_X\1)", {{SPDRP_CLASS, text(L"DiskDrive")}}}},
        {3, {0, LR"(USB\VID_1234&PID_5678\1)", {{SPDRP_LOCATION_INFORMATION, text(L"Port_#0002.Hub_#0003")}}}},
    };
    // The devices of the volume interfaces, by index, and their paths.
    std::vector<std::pair<DEVINST, std::wstring>> volumes = {{1, kInterfacePath}};
    std::map<std::wstring, std::wstring> volumeNames = {{std::wstring(kInterfacePath) + L'\\', kVolumeName}};
    int openSets = 0;
    DWORD flags = 0;
};

Tree* tree = nullptr;

HDEVINFO WINAPI getClassDevs(const GUID*, PCWSTR, HWND, DWORD flags) {
    ++tree->openSets;
    tree->flags = flags;
    return kSet;
}

BOOL WINAPI destroyDeviceInfoList(HDEVINFO set) {
    tree->openSets -= set == kSet;
    return TRUE;
}

BOOL WINAPI enumDeviceInterfaces(HDEVINFO, PSP_DEVINFO_DATA, const GUID* interfaceClass, DWORD index,
                                 PSP_DEVICE_INTERFACE_DATA interface) {
    if (!IsEqualGUID(*interfaceClass, kVolumeInterfaceClass) || index >= tree->volumes.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    interface->Reserved = index;
    return TRUE;
}

BOOL WINAPI getDeviceInterfaceDetail(HDEVINFO, PSP_DEVICE_INTERFACE_DATA interface,
                                     PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD size, PDWORD required,
                                     PSP_DEVINFO_DATA device) {
    const auto& [instance, path] = tree->volumes.at(interface->Reserved);
    // The path without its zero: the size that Windows gives is the one to respect.
    const DWORD needed = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) + path.size() * sizeof(wchar_t);
    if (required)
        *required = needed;
    if (!detail || size < needed || detail->cbSize != sizeof *detail) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::wmemcpy(detail->DevicePath, path.data(), path.size());
    if (device)
        device->DevInst = instance;
    return TRUE;
}

BOOL WINAPI openDeviceInfo(HDEVINFO, PCWSTR id, HWND, DWORD, PSP_DEVINFO_DATA device) {
    for (const auto& [instance, candidate] : tree->devices) {
        if (candidate.id == id && device->cbSize == sizeof *device) {
            device->DevInst = instance;
            return TRUE;
        }
    }
    SetLastError(ERROR_NO_SUCH_DEVINST);
    return FALSE;
}

BOOL WINAPI getDeviceRegistryProperty(HDEVINFO, PSP_DEVINFO_DATA device, DWORD property, PDWORD type, PBYTE buffer,
                                      DWORD size, PDWORD required) {
    const auto& properties = tree->devices.at(device->DevInst).properties;
    const auto found = properties.find(property);
    if (found == properties.end()) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    *type = found->second.type;
    *required = found->second.bytes.size();
    if (size < found->second.bytes.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, found->second.bytes.data(), found->second.bytes.size());
    return TRUE;
}

CONFIGRET WINAPI getParent(PDEVINST parent, DEVINST child, ULONG) {
    const auto found = tree->devices.find(child);
    if (found == tree->devices.end() || found->second.parent == 0)
        return CR_NO_SUCH_DEVNODE;
    *parent = found->second.parent;
    return CR_SUCCESS;
}

CONFIGRET WINAPI getDeviceIDSize(PULONG length, DEVINST instance, ULONG) {
    *length = tree->devices.at(instance).id.size();
    return CR_SUCCESS;
}

CONFIGRET WINAPI getDeviceID(DEVINST instance, PWCHAR buffer, ULONG length, ULONG) {
    const std::wstring& id = tree->devices.at(instance).id;
    if (length < id.size())
        return CR_BUFFER_SMALL;
    // Windows writes no zero when the id fills the buffer, so the reader must go by the length.
    std::wmemcpy(buffer, id.data(), id.size()); // NOLINT(bugprone-not-null-terminated-result)
    return CR_SUCCESS;
}

CONFIGRET WINAPI getNoRelative(PDEVINST, DEVINST, ULONG) {
    return CR_NO_SUCH_DEVNODE;
}

BOOL WINAPI getVolumeNameForMountPoint(LPCWSTR mountPoint, LPWSTR name, DWORD length) {
    const auto found = tree->volumeNames.find(mountPoint);
    if (found == tree->volumeNames.end() || length <= found->second.size()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::wcscpy(name, found->second.c_str());
    return TRUE;
}

DeviceFunctions makeFunctions() {
    return {&getClassDevs,
            &destroyDeviceInfoList,
            &enumDeviceInterfaces,
            &getDeviceInterfaceDetail,
            &openDeviceInfo,
            &getDeviceRegistryProperty,
            &getParent,
            &getDeviceIDSize,
            &getDeviceID,
            &getNoRelative,
            &getNoRelative};
}

class DeviceManager : public testing::Test {
protected:
    DeviceManager() { tree = &devices; }
    ~DeviceManager() override { tree = nullptr; }

    String findLocation(const DeviceFunctions& functions = makeFunctions(), const String& volume = kVolumeName) {
        VolumeFunctions volumeFunctions;
        volumeFunctions.getVolumeNameForVolumeMountPoint = &getVolumeNameForMountPoint;
        const CDeviceManager manager(kVolumeInterfaceClass, functions, CVolumeManager(volumeFunctions));
        return findLocationInfo(manager, volume);
    }

    Tree devices;
};

TEST_F(DeviceManager, TheWayGoesFromTheVolumeThroughItsDiskToTheHardware) {
    EXPECT_EQ(findLocation(), "Port_#0002.Hub_#0003");
    EXPECT_EQ(devices.flags, DWORD{DIGCF_PRESENT | DIGCF_DEVICEINTERFACE});
    EXPECT_EQ(devices.openSets, 0);
}

TEST_F(DeviceManager, AnyStepThatFailsFindsNothing) {
    const std::pair<const char*, void (*)(Tree&)> cases[] = {
        {"not a disk", [](Tree& tree) { tree.devices[2].properties[SPDRP_CLASS] = text(L"CDROM"); }},
        {"the class as a list", [](Tree& tree) { tree.devices[2].properties[SPDRP_CLASS] = text(L"DiskDrive", 7); }},
        {"no class", [](Tree& tree) { tree.devices[2].properties.clear(); }},
        {"a short location", [](Tree& tree) { tree.devices[3].properties[SPDRP_LOCATION_INFORMATION] = text(L"abc"); }},
        {"no location", [](Tree& tree) { tree.devices[3].properties.clear(); }},
        {"no hardware above the disk", [](Tree& tree) { tree.devices[2].parent = 0; }},
        {"no volume interface", [](Tree& tree) { tree.volumes.clear(); }},
        {"an unnamed interface", [](Tree& tree) { tree.volumeNames.clear(); }},
    };
    for (const auto& [what, change] : cases) {
        Tree changed;
        change(changed);
        tree = &changed;
        EXPECT_EQ(findLocation(), "") << what;
        EXPECT_EQ(changed.openSets, 0) << what;
    }
}

TEST_F(DeviceManager, FourCharactersAreLocationEnough) {
    devices.devices[3].properties[SPDRP_LOCATION_INFORMATION] = text(L"abcd");
    EXPECT_EQ(findLocation(), "abcd");
}

TEST_F(DeviceManager, TheVolumeNameMustMatchInItsCase) {
    std::wstring lower = kVolumeName;
    for (wchar_t& character : lower)
        character = std::towlower(character);
    EXPECT_EQ(findLocation(makeFunctions(), String::fromWide(lower)), "");
}

TEST_F(DeviceManager, WithoutAnyOfItsFunctionsItAsksNothing) {
    DeviceFunctions functions = makeFunctions();
    functions.cmGetSibling = nullptr;
    EXPECT_EQ(findLocation(functions), "");
    EXPECT_EQ(devices.openSets, 0);
    EXPECT_EQ(devices.flags, 0u);
}

TEST_F(DeviceManager, TextIsReadWithinTheLengthThatWindowsGives) {
    // Windows' record of a property need not end with a zero.
    const std::wstring_view value = L"DiskDrive";
    const auto* bytes = reinterpret_cast<const std::byte*>(value.data());
    devices.devices[2].properties[SPDRP_CLASS] = {REG_SZ, {bytes, bytes + value.size() * sizeof(wchar_t)}};
    EXPECT_EQ(findLocation(), "Port_#0002.Hub_#0003");

    const CDeviceManager manager(kVolumeInterfaceClass, makeFunctions(), CVolumeManager(VolumeFunctions{}));
    SP_DEVINFO_DATA disk{};
    ASSERT_TRUE(manager.openDeviceByInstance(disk, 2));
    EXPECT_EQ(manager.getDeviceStringProperty(disk, SPDRP_CLASS), "DiskDrive");
    EXPECT_TRUE(manager.getDeviceStringProperty(disk, SPDRP_LOCATION_INFORMATION).isNull());
}

TEST(DeviceManagerOfTheSystem, FindsNoDeviceForANameThatNoVolumeHas) {
    const CDeviceManager manager(kVolumeInterfaceClass);
    SP_DEVINFO_DATA device{};
    EXPECT_FALSE(manager.findVolumeDevice(device, kVolumeName));
    EXPECT_EQ(findLocationInfo(manager, kVolumeName), "");
}

} // namespace
} // namespace tavo::win32
