#include <windows.h>

#include <cstring>
#include <vector>

#include "core/error/Win32Error.h"
#include "data/collections/Enumerations.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"
#include "win32/files/CVolumeManager.h"
#include "win32/files/StorageDescriptor.h"

// The test prefix has the drives C: and W:, and no Q:.
namespace tavo::win32 {
namespace {

using testing::Contains;
using testing::ElementsAreArray;
using testing::Gt;
using testing::StartsWith;

// The drive roots by another way of asking Windows.
std::vector<String> rootsOfDriveMask() {
    std::vector<String> roots;
    for (int drive = 0; drive < 26; ++drive) {
        if (GetLogicalDrives() & (1u << drive))
            roots.push_back(String::fromWide(std::wstring{wchar_t(L'A' + drive), L':', L'\\'}));
    }
    return roots;
}

TEST(VolumeManager, APathNamesTheRootOfItsDrive) {
    const std::pair<String, String> withBackslash[] = {
        {"C:", R"(C:\)"}, {"C:/", R"(C:\)"}, {R"(C:\)", R"(C:\)"}, {"", R"(\)"}, {R"(C:\a/)", R"(C:\a\)"}};
    for (const auto& [path, appended] : withBackslash)
        EXPECT_EQ(appendBackslash(path), appended) << path.toStdString();

    const std::pair<String, String> letters[] = {{"/C:/Windows", "C"}, {R"(  C:\  )", "C"}, {R"(c:\)", "c"},
                                                 {"//C:", "/"},        {"/", ""},           {"  ", ""},
                                                 {nullString, ""}};
    for (const auto& [path, letter] : letters)
        EXPECT_EQ(getDriveLetter(path), letter) << path.toStdString();

    const CVolumeManager volumes;
    const uint32_t fixed = GetDriveTypeW(LR"(C:\)");
    EXPECT_EQ(fixed, uint32_t{DRIVE_FIXED});
    EXPECT_EQ(volumes.getDriveType("/C:/Windows"), fixed);
    EXPECT_EQ(volumes.getDriveType(R"(  C:\ )"), fixed);
    EXPECT_EQ(volumes.getDriveType("Q:"), uint32_t{DRIVE_NO_ROOT_DIR});
    EXPECT_EQ(volumes.getDriveType(""), uint32_t{DRIVE_NO_ROOT_DIR});
    EXPECT_FALSE(volumes.isCDROM("C:"));
    EXPECT_FALSE(volumes.isRemote("C:"));
}

TEST(VolumeManager, DrivesVolumesAndMountPointsAgree) {
    const CVolumeManager volumes;
    const std::vector<String> drives = readStrings(volumes.getLogicalDrives());
    EXPECT_THAT(drives, ElementsAreArray(rootsOfDriveMask()));
    EXPECT_THAT(drives, Contains(String(R"(C:\)")));

    ASSERT_TRUE(volumes.hasVolumeMountPoints());
    const std::vector<String> names = readStrings(volumes.getVolumeNames());
    EXPECT_EQ(names.size(), drives.size());
    for (const String& drive : drives) {
        const String name = volumes.getVolumeNameForMountPoint(drive);
        EXPECT_THAT(name.toStdString(), StartsWith(R"(\\?\Volume{)"));
        EXPECT_THAT(names, Contains(name));
        EXPECT_THAT(readStrings(volumes.getVolumePathNames(name)), Contains(drive));
        EXPECT_EQ(volumes.getVolumePathName(drive + "some\\file"), drive);
    }
    EXPECT_EQ(volumes.getVolumeNameForMountPoint("C:"), volumes.getVolumeNameForMountPoint("C:/"));

    // Windows says why it found no name.
    SetLastError(0);
    EXPECT_TRUE(volumes.getVolumeNameForMountPoint(R"(C:\windows)").isNull());
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_TRUE(volumes.getVolumeNameForMountPoint("Q:").isNull());
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
}

TEST(VolumeManager, FreeSpaceIsToldWithOrWithoutTheNewerFunction) {
    VolumeFunctions older = VolumeFunctions::lookUp();
    ASSERT_TRUE(older.getDiskFreeSpaceEx);
    older.getDiskFreeSpaceEx = nullptr;
    for (const CVolumeManager& volumes : {CVolumeManager(), CVolumeManager(older)}) {
        int64_t forCaller = -1, total = -1;
        volumes.getFreeSpace("C:", &forCaller, &total);
        EXPECT_THAT(forCaller, Gt(0));
        EXPECT_THAT(total, Gt(0));
        volumes.getFreeSpace(R"(W:\)", nullptr, &total);
        volumes.getFreeSpace("W:/", nullptr, nullptr);
        EXPECT_THROW(volumes.getFreeSpace("Q:", &forCaller, &total), CFileNotFoundError);
    }
    int64_t forCaller = -1, total = -2;
    CVolumeManager(older).getFreeSpace("C:", &forCaller, &total);
    EXPECT_EQ(forCaller, total);
}

TEST(VolumeManager, MissingFunctionsGiveNoAnswers) {
    const CVolumeManager volumes{VolumeFunctions{}};
    EXPECT_FALSE(volumes.hasVolumeMountPoints());
    EXPECT_FALSE(volumes.getVolumeNames());
    EXPECT_FALSE(volumes.getVolumePathNames(R"(\\?\Volume{00000000-0000-0000-0000-000000000043}\)"));
    EXPECT_TRUE(volumes.getVolumePathName(R"(C:\windows)").isNull());
    EXPECT_TRUE(volumes.getVolumeNameForMountPoint(R"(C:\)").isNull());
    EXPECT_THAT(readStrings(volumes.getLogicalDrives()), ElementsAreArray(rootsOfDriveMask()));
}

TEST(VolumeManager, FailedQueriesRaiseTheSystemError) {
    const CVolumeManager volumes;
    EXPECT_NO_THROW(volumes.getVolumeLabel(R"(C:\)"));
    EXPECT_THROW(volumes.getVolumeLabel(R"(Q:\)"), CFileNotFoundError);
    EXPECT_THROW(volumes.getVolumePathNames(R"(\\?\Volume{01234567-0000-0000-0000-000000000000}\)"), CError);
    EXPECT_TRUE(volumes.getVolumePathName("").isNull());
}

TEST(VolumeManager, TheStorageDeviceOfADriveLetter) {
    const CVolumeManager volumes;
    std::vector<std::byte> descriptor(10000, std::byte{0xff});
    volumes.getStorageDescriptor(" /C:/ ", descriptor);
    // Filled after it was zeroed: the descriptor begins with its version, the size of its fixed part.
    uint32_t version = 0;
    std::memcpy(&version, descriptor.data(), sizeof version);
    EXPECT_THAT(version, Gt(28u));
    EXPECT_EQ(descriptor.back(), std::byte{0});
    EXPECT_FALSE(volumes.isRemovable("C:"));
    const String serial = volumes.getSerialNumber("C:");
    EXPECT_FALSE(serial.isNull());

    const auto storageError = [&](const String& path, const String& letter, const String& message) {
        EXPECT_THAT([&] { volumes.getStorageDescriptor(path, descriptor); },
                    throwsError<CError>(
                        ("Error getting the storage properties for drive letter '" + letter + "' (" + message + ").")
                            .toStdString()))
            << path.toStdString();
    };
    storageError(R"(c:\)", "c", "Invalid drive letter");
    storageError("", "", "Invalid drive letter");
    storageError("1:", "1", "Invalid drive letter");
    const HANDLE missing =
        CreateFileW(LR"(\\.\Q:)", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_EQ(missing, INVALID_HANDLE_VALUE);
    storageError("Q:", "Q", getSystemErrorText(GetLastError()));
    EXPECT_THROW(volumes.isRemovable("q:"), CError);
    EXPECT_THROW(volumes.getSerialNumber("Q:"), CError);
}

} // namespace
} // namespace tavo::win32
