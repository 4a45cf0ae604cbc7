#include "win32/system/WindowsVersion.h"

#include <windows.h>

#include <initializer_list>
#include <utility>

namespace tavo::win32 {

bool WindowsVersion::isAtLeast(int ntMajor, int ntMinor, int otherMajor, int otherMinor) const {
    const auto required = isNT ? std::pair(ntMajor, ntMinor) : std::pair(otherMajor, otherMinor);
    if (major == 0 || required.first == kNever || required.second == kNever)
        return false;
    return std::pair(major, minor) >= required;
}

bool WindowsVersion::isXPFamily() const {
    return isNT && major == 5 && minor >= 1;
}

WindowsVersion getWindowsVersion() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(&info))
        return {};
    return {info.dwPlatformId == VER_PLATFORM_WIN32_NT, static_cast<int>(info.dwMajorVersion),
            static_cast<int>(info.dwMinorVersion)};
}

bool isWindowsVersionAtLeast(int ntMajor, int ntMinor, int otherMajor, int otherMinor) {
    return getWindowsVersion().isAtLeast(ntMajor, ntMinor, otherMajor, otherMinor);
}

bool isWindowsNT() {
    return getWindowsVersion().isNT;
}

bool isWindowsXPFamily() {
    return getWindowsVersion().isXPFamily();
}

bool isWindowsVersionEqual(int major, int minor, int servicePackMajor) {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.wServicePackMajor = static_cast<WORD>(servicePackMajor);

    DWORD fields = 0;
    DWORDLONG conditions = 0;
    for (const DWORD field : {VER_MAJORVERSION, VER_MINORVERSION, VER_SERVICEPACKMAJOR}) {
        fields |= field;
        conditions = VerSetConditionMask(conditions, field, VER_EQUAL);
    }
    return VerifyVersionInfoW(&info, fields, conditions);
}

} // namespace tavo::win32
