#pragma once

#include <windows.h>

#include <vector>

#include "core/text/String.h"

// What a WM_DEVICECHANGE broadcast says of volumes.
namespace tavo::win32 {

struct VolumeBroadcast {
    // Such as E:\, from drive A on.
    std::vector<String> roots;
    bool mounted = false;
};

// The drives of a volume that arrived or was removed; none for any other event (a query, a removal still pending),
// any other kind of device, or a structure too short for its kind.
VolumeBroadcast readVolumeBroadcast(WPARAM event, LPARAM data);

} // namespace tavo::win32
