#include "win32/files/VolumeBroadcast.h"

#include <dbt.h>

#include <cstddef>

namespace tavo::win32 {
namespace {

constexpr int kDriveCount = 26;

} // namespace

VolumeBroadcast readVolumeBroadcast(WPARAM event, LPARAM data) {
    VolumeBroadcast broadcast;
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE)
        return broadcast;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME ||
        header->dbch_size < offsetof(DEV_BROADCAST_VOLUME, dbcv_unitmask) + sizeof(DWORD))
        return broadcast;
    const DWORD units = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header)->dbcv_unitmask;
    broadcast.mounted = event == DBT_DEVICEARRIVAL;
    for (int drive = 0; drive < kDriveCount; ++drive) {
        if (units & DWORD{1} << drive) {
            const wchar_t root[] = {static_cast<wchar_t>(L'A' + drive), L':', L'\\', L'\0'};
            broadcast.roots.push_back(String::fromWChar(root));
        }
    }
    return broadcast;
}

} // namespace tavo::win32
