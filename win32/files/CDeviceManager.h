#pragma once

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>

#include <cstddef>
#include <vector>

#include "core/object/CObject.h"
#include "core/text/String.h"
#include "win32/files/CVolumeManager.h"

namespace tavo::win32 {

// The functions of setupapi.dll and cfgmgr32.dll that the device manager needs, each null where the system has none.
struct DeviceFunctions {
    decltype(&SetupDiGetClassDevsW) setupDiGetClassDevs = nullptr;
    decltype(&SetupDiDestroyDeviceInfoList) setupDiDestroyDeviceInfoList = nullptr;
    decltype(&SetupDiEnumDeviceInterfaces) setupDiEnumDeviceInterfaces = nullptr;
    decltype(&SetupDiGetDeviceInterfaceDetailW) setupDiGetDeviceInterfaceDetail = nullptr;
    decltype(&SetupDiOpenDeviceInfoW) setupDiOpenDeviceInfo = nullptr;
    decltype(&SetupDiGetDeviceRegistryPropertyW) setupDiGetDeviceRegistryProperty = nullptr;
    decltype(&CM_Get_Parent) cmGetParent = nullptr;
    decltype(&CM_Get_Device_ID_Size) cmGetDeviceIDSize = nullptr;
    decltype(&CM_Get_Device_IDW) cmGetDeviceID = nullptr;
    decltype(&CM_Get_Child) cmGetChild = nullptr;
    decltype(&CM_Get_Sibling) cmGetSibling = nullptr;

    // Those of the running system. Both libraries stay loaded for as long as the process runs.
    static DeviceFunctions lookUp();
    // All eleven were found.
    bool isComplete() const;
};

// The volume interfaces of the device tree.
inline constexpr GUID kVolumeInterfaceClass = {0x53F5630D,
                                               0xB6BF,
                                               0x11D0,
                                               {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};

// The present devices that expose one class of device interface, as they were when the manager was made, with the
// way from a volume to its device and from a device to its parent. Without every one of its functions the manager
// finds nothing. Nothing here throws an error of its own: what cannot be found answers false or the null string.
//
// It may be a local. One thread at a time may use it.
class CDeviceManager : public CObject {
public:
    explicit CDeviceManager(const GUID& interfaceClass);
    // As on a system that has only these functions, whose volume names come from `volumes`.
    CDeviceManager(const GUID& interfaceClass, const DeviceFunctions& functions, const CVolumeManager& volumes);
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;
    ~CDeviceManager() override;

    // The device of the volume interface whose path has this volume name (\\?\Volume{GUID}\), letter case included.
    bool findVolumeDevice(SP_DEVINFO_DATA& device, const String& volumeName) const;
    bool getInterfaceDevicePath(String& path, SP_DEVINFO_DATA& device, SP_DEVICE_INTERFACE_DATA& interface) const;
    bool getParentDevice(SP_DEVINFO_DATA& parent, const SP_DEVINFO_DATA& child) const;
    bool openDeviceByInstance(SP_DEVINFO_DATA& device, DEVINST instance) const;
    // A registry property of the device (an SPDRP_ value), with its registry type.
    bool readDeviceProperty(std::vector<std::byte>& value, DWORD& type, const SP_DEVINFO_DATA& device,
                            DWORD property) const;
    // The null string unless the property is text (REG_SZ).
    String getDeviceStringProperty(const SP_DEVINFO_DATA& device, DWORD property) const;

private:
    bool hasDevices() const { return deviceInfoSet_ != INVALID_HANDLE_VALUE; }

    DeviceFunctions functions_;
    CVolumeManager volumes_;
    HDEVINFO deviceInfoSet_ = INVALID_HANDLE_VALUE;
};

} // namespace tavo::win32
