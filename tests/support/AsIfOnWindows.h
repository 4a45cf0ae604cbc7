#pragma once

#include "tests/support/ImportHook.h"
#include "win32/system/WindowsVersion.h"

namespace tavo {

// While it lives, the program's own calls of GetVersionExW answer another version of Windows, so that the branches
// for systems that Wine does not pretend to be can run. One at a time.
class AsIfOnWindows {
public:
    AsIfOnWindows(const wchar_t* program, win32::WindowsVersion version);

private:
    ImportHook hook_;
};

inline constexpr win32::WindowsVersion kWindowsNT4{.isNT = true, .major = 4, .minor = 0};
inline constexpr win32::WindowsVersion kWindows98{.isNT = false, .major = 4, .minor = 10};

} // namespace tavo
