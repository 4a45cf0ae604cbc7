#include <windows.h>

#include <gtest/gtest.h>

#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

TEST(WindowsVersion, EachPlatformIsComparedWithItsOwnPair) {
    const WindowsVersion seven{true, 6, 1};
    EXPECT_TRUE(seven.isAtLeast(5, 2, -1, -1));
    EXPECT_TRUE(seven.isAtLeast(6, 1, 9, 9));
    EXPECT_FALSE(seven.isAtLeast(6, 2, 4, 0));
    EXPECT_FALSE(seven.isAtLeast(10, 0, 4, 0));
    EXPECT_FALSE(seven.isAtLeast(5, -1, 4, 0));

    const WindowsVersion notNT{false, 4, 10};
    EXPECT_TRUE(notNT.isAtLeast(5, 0, 4, 10));
    EXPECT_FALSE(notNT.isAtLeast(4, 0, 4, 90));
    EXPECT_FALSE(notNT.isAtLeast(4, 0, -1, 0));
    EXPECT_FALSE(WindowsVersion().isAtLeast(0, 0, 0, 0));
}

TEST(WindowsVersion, TheXPFamilyIsNT5AfterItsFirstRelease) {
    for (const WindowsVersion version : {WindowsVersion{true, 5, 1}, {true, 5, 2}})
        EXPECT_TRUE(version.isXPFamily());
    for (const WindowsVersion version : {WindowsVersion{true, 5, 0}, {true, 6, 1}, {false, 5, 1}})
        EXPECT_FALSE(version.isXPFamily());
}

TEST(WindowsVersion, AgreesWithTheRunningSystem) {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)));
    const int major = info.dwMajorVersion;
    const int minor = info.dwMinorVersion;

    EXPECT_TRUE(isWindowsNT());
    EXPECT_TRUE(isWindowsVersionAtLeast(major, minor, -1, -1));
    EXPECT_FALSE(isWindowsVersionAtLeast(major, minor + 1, 0, 0));
    EXPECT_TRUE(isWindowsVersionEqual(major, minor, info.wServicePackMajor));
    EXPECT_FALSE(isWindowsVersionEqual(major - 1, minor, info.wServicePackMajor));
    EXPECT_FALSE(isWindowsVersionEqual(major, minor, info.wServicePackMajor + 1));
}

} // namespace
} // namespace tavo::win32
