#pragma once

namespace tavo::win32 {

// A version of Windows as plain data, and the tests on it. All zero when Windows does not tell.
struct WindowsVersion {
    // As a required major or minor version: no version of that platform will do.
    static constexpr int kNever = -1;

    bool isNT = false;
    int major = 0;
    int minor = 0;

    // Compares with the first pair on NT, and with the second on any other platform.
    bool isAtLeast(int ntMajor, int ntMinor, int otherMajor, int otherMinor) const;
    // XP or Server 2003.
    bool isXPFamily() const;
};

// These ask Windows at every call, and never throw.
WindowsVersion getWindowsVersion();
bool isWindowsVersionAtLeast(int ntMajor, int ntMinor, int otherMajor, int otherMinor);
bool isWindowsNT();
bool isWindowsXPFamily();
bool isWindowsVersionEqual(int major, int minor, int servicePackMajor);

} // namespace tavo::win32
