#pragma once

#include <windows.h>

#include "core/object/TUniqueHandle.h"

namespace tavo::win32 {

// A search of FindFirstFileW(), closed with it.
using FindHandle = TUniqueHandle<HANDLE, FindClose>;

} // namespace tavo::win32
