/*
 * Replaces the program's GetVersionExW through an import hook with a function that reports a
 * chosen version.
 */
#include "tests/support/AsIfOnWindows.h"

#include <windows.h>

namespace tavo {
namespace {

// Global, because the replacement must have the system's signature and cannot be handed an object.
win32::WindowsVersion pretended;

BOOL WINAPI getPretendedVersion(OSVERSIONINFOW* info) {
    info->dwMajorVersion = static_cast<DWORD>(pretended.major);
    info->dwMinorVersion = static_cast<DWORD>(pretended.minor);
    info->dwBuildNumber = 0;
    // Tells the NT line from Windows 95 and its successors, whose version numbers overlap.
    info->dwPlatformId = pretended.isNT ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
    info->szCSDVersion[0] = L'\0';
    return TRUE;
}

} // namespace

AsIfOnWindows::AsIfOnWindows(const wchar_t* program, win32::WindowsVersion version)
    : hook_(program, "GetVersionExW", getPretendedVersion) {
    pretended = version;
}

} // namespace tavo
