#include "win32/files/CDeviceManager.h"

#include <cwchar>

#include "win32/system/ExportedFunction.h"

namespace tavo::win32 {
namespace {

SP_DEVINFO_DATA makeDeviceRecord() {
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    return device;
}

// Text that Windows wrote into a buffer of its own choosing, up to its zero or to the end of the buffer.
String readText(const std::byte* data, size_t bytes) {
    const auto* text = reinterpret_cast<const wchar_t*>(data);
    return String::fromWChar(text, static_cast<int>(wcsnlen(text, bytes / sizeof(wchar_t))));
}

} // namespace

DeviceFunctions DeviceFunctions::lookUp() {
    DeviceFunctions functions;
    if (const HMODULE setup = LoadLibraryA("setupapi.dll")) {
        lookUpFunction(functions.setupDiGetClassDevs, setup, "SetupDiGetClassDevsW");
        lookUpFunction(functions.setupDiDestroyDeviceInfoList, setup, "SetupDiDestroyDeviceInfoList");
        lookUpFunction(functions.setupDiEnumDeviceInterfaces, setup, "SetupDiEnumDeviceInterfaces");
        lookUpFunction(functions.setupDiGetDeviceInterfaceDetail, setup, "SetupDiGetDeviceInterfaceDetailW");
        lookUpFunction(functions.setupDiOpenDeviceInfo, setup, "SetupDiOpenDeviceInfoW");
        lookUpFunction(functions.setupDiGetDeviceRegistryProperty, setup, "SetupDiGetDeviceRegistryPropertyW");
    }
    if (const HMODULE configuration = LoadLibraryA("cfgmgr32.dll")) {
        lookUpFunction(functions.cmGetParent, configuration, "CM_Get_Parent");
        lookUpFunction(functions.cmGetDeviceIDSize, configuration, "CM_Get_Device_ID_Size");
        lookUpFunction(functions.cmGetDeviceID, configuration, "CM_Get_Device_IDW");
        lookUpFunction(functions.cmGetChild, configuration, "CM_Get_Child");
        lookUpFunction(functions.cmGetSibling, configuration, "CM_Get_Sibling");
    }
    return functions;
}

bool DeviceFunctions::isComplete() const {
    return setupDiGetClassDevs && setupDiDestroyDeviceInfoList && setupDiEnumDeviceInterfaces &&
           setupDiGetDeviceInterfaceDetail && setupDiOpenDeviceInfo && setupDiGetDeviceRegistryProperty &&
           cmGetParent && cmGetDeviceIDSize && cmGetDeviceID && cmGetChild && cmGetSibling;
}

CDeviceManager::CDeviceManager(const GUID& interfaceClass)
    : CDeviceManager(interfaceClass, DeviceFunctions::lookUp(), CVolumeManager()) {}

CDeviceManager::CDeviceManager(const GUID& interfaceClass, const DeviceFunctions& functions,
                               const CVolumeManager& volumes)
    : functions_(functions), volumes_(volumes) {
    // The child and sibling functions go unused, but a system without them is one whose device tree is not trusted.
    if (functions_.isComplete())
        deviceInfoSet_ =
            functions_.setupDiGetClassDevs(&interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
}

CDeviceManager::~CDeviceManager() {
    if (hasDevices())
        functions_.setupDiDestroyDeviceInfoList(deviceInfoSet_);
}

bool CDeviceManager::findVolumeDevice(SP_DEVINFO_DATA& device, const String& volumeName) const {
    if (!hasDevices())
        return false;
    // Whatever class the set was made for, volumes have interfaces of the volume class.
    SP_DEVICE_INTERFACE_DATA interface {};
    interface.cbSize = sizeof interface;
    for (DWORD index = 0;
         functions_.setupDiEnumDeviceInterfaces(deviceInfoSet_, nullptr, &kVolumeInterfaceClass, index, &interface);
         ++index) {
        String path;
        SP_DEVINFO_DATA found;
        if (!getInterfaceDevicePath(path, found, interface) || path.isEmpty())
            continue;
        const String name = volumes_.getVolumeNameForMountPoint(path);
        if (!name.isNull() && name->equals(volumeName.get())) {
            device = found;
            return true;
        }
    }
    return false;
}

bool CDeviceManager::getInterfaceDevicePath(String& path, SP_DEVINFO_DATA& device,
                                            SP_DEVICE_INTERFACE_DATA& interface) const {
    path = nullString;
    device = makeDeviceRecord();
    if (!hasDevices())
        return false;
    DWORD required = 0;
    if (functions_.setupDiGetDeviceInterfaceDetail(deviceInfoSet_, &interface, nullptr, 0, &required, nullptr) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    constexpr size_t kPathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
    if (required <= kPathOffset)
        return false;
    // Aligned as the record that it holds.
    std::vector<DWORD> buffer((required + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!functions_.setupDiGetDeviceInterfaceDetail(deviceInfoSet_, &interface, detail, required, nullptr, &device))
        return false;
    path = readText(reinterpret_cast<const std::byte*>(buffer.data()) + kPathOffset, required - kPathOffset);
    return true;
}

bool CDeviceManager::getParentDevice(SP_DEVINFO_DATA& parent, const SP_DEVINFO_DATA& child) const {
    if (!hasDevices())
        return false;
    DEVINST instance = 0;
    if (functions_.cmGetParent(&instance, child.DevInst, 0) != CR_SUCCESS)
        return false;
    return openDeviceByInstance(parent, instance);
}

bool CDeviceManager::openDeviceByInstance(SP_DEVINFO_DATA& device, DEVINST instance) const {
    device = makeDeviceRecord();
    if (!hasDevices())
        return false;
    ULONG length = 0;
    if (functions_.cmGetDeviceIDSize(&length, instance, 0) != CR_SUCCESS)
        return false;
    std::vector<wchar_t> id(length + 1);
    if (functions_.cmGetDeviceID(instance, id.data(), id.size(), 0) != CR_SUCCESS)
        return false;
    // Windows need not end an id that fills the buffer.
    id.back() = L'\0';
    return functions_.setupDiOpenDeviceInfo(deviceInfoSet_, id.data(), nullptr, 0, &device);
}

bool CDeviceManager::readDeviceProperty(std::vector<std::byte>& value, DWORD& type, const SP_DEVINFO_DATA& device,
                                        DWORD property) const {
    type = 0;
    if (!hasDevices())
        return false;
    SP_DEVINFO_DATA record = device;
    DWORD required = 0;
    if (!functions_.setupDiGetDeviceRegistryProperty(deviceInfoSet_, &record, property, &type, nullptr, 0, &required) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    value.assign(required, std::byte{0});
    return functions_.setupDiGetDeviceRegistryProperty(deviceInfoSet_, &record, property, &type,
                                                       reinterpret_cast<PBYTE>(value.data()), value.size(), &required);
}

String CDeviceManager::getDeviceStringProperty(const SP_DEVINFO_DATA& device, DWORD property) const {
    std::vector<std::byte> value;
    DWORD type = 0;
    if (!readDeviceProperty(value, type, device, property) || type != REG_SZ)
        return nullString;
    return readText(value.data(), value.size());
}

} // namespace tavo::win32
