#include "data/system/CHardwareId.h"
#include "win32/system/CDisplayInformation.h"
#include "win32/system/CNetworkAdapterInformation.h"
#include "win32/system/CProcessorInformation.h"
#include "win32/system/CSystem.h"

// What the machine is: Windows, memory, processors, displays and network adapters. Those not built yet each
// throw CMethodNotImplementedError naming the operation.
namespace tavo::win32 {

int32_t CSystem::getCurrentProcessId() const {
    throwNotImplemented("CSystem::getCurrentProcessId");
}

String CSystem::getOSName() const {
    throwNotImplemented("CSystem::getOSName");
}

OSVersion CSystem::getOSVersion() const {
    throwNotImplemented("CSystem::getOSVersion");
}

MemoryStatus CSystem::getMemoryStatus() const {
    throwNotImplemented("CSystem::getMemoryStatus");
}

int32_t CSystem::getProcessorCount() const {
    throwNotImplemented("CSystem::getProcessorCount");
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
