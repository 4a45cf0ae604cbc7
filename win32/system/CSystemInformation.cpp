#include "data/system/CHardwareId.h"
#include "win32/system/CDisplayInformation.h"
#include "win32/system/CNetworkAdapterInformation.h"
#include "win32/system/CProcessorInformation.h"
#include "win32/system/CSystem.h"
#include "win32/system/WindowsProduct.h"

// What the machine is: Windows, memory, processors, displays and network adapters. Each call asks Windows anew.
namespace tavo::win32 {

int32_t CSystem::getCurrentProcessId() const {
    return static_cast<int32_t>(GetCurrentProcessId());
}

String CSystem::getOSName() const {
    return nameWindows(askWindows());
}

OSVersion CSystem::getOSVersion() const {
    return toOSVersion(askWindows());
}

MemoryStatus CSystem::getMemoryStatus() const {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return {};
    return {status.ullTotalVirtual, status.ullAvailVirtual, status.ullTotalPhys, status.ullAvailPhys};
}

int32_t CSystem::getProcessorCount() const {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return static_cast<int32_t>(system.dwNumberOfProcessors);
}

P<IProcessorInformation> CSystem::getProcessorInformation() const {
    return makeProcessorInformation();
}

P<IArray> CSystem::getDisplayAdapters() const {
    return listDisplayAdapters();
}

P<IEnum> CSystem::getNetworkAdapters() const {
    return listNetworkAdapters()->getEnum();
}

P<CHardwareId> CSystem::getHardwareId() const {
    return makeHardwareId(getNetworkAdapters().get(), *getProcessorInformation());
}

} // namespace tavo::win32
