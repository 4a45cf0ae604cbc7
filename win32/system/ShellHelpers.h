#pragma once

#include <cstdint>

#include "win32/system/WindowsVersion.h"

// What the system object's Windows face decides from the data that Windows gives it, apart from the calls that fetch
// the data.
namespace tavo::win32 {

// A library's version packed as (major << 16) | minor; 0x40000 is 4.0.
int packDllVersion(uint32_t major, uint32_t minor);
// What a library that tells no version (0) counts as: the shell of Windows 95.
int orFirstShellVersion(int version);
// Whether a touch screen is ready for input, from GetSystemMetrics(SM_DIGITIZER). The XP family has none.
bool isTouchInputReady(const WindowsVersion& version, int digitizer);

} // namespace tavo::win32
