#pragma once

#include <windows.h>

#include "core/object/TUniqueHandle.h"

namespace tavo::win32 {

using KernelHandle = TUniqueHandle<HANDLE, CloseHandle>;

} // namespace tavo::win32
