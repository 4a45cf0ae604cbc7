#pragma once

#include <windows.h>

#include <set>

namespace tavo {

// The windows of the calling thread, top-level and message-only, of the class named or of any. Other threads and
// processes, which make and destroy windows meanwhile, cannot change the answer, as they change a walk with
// FindWindowExW: that walk ends as if at the last window when the window it stands on is destroyed.
std::set<HWND> listThreadWindows(const wchar_t* className = nullptr);

} // namespace tavo
