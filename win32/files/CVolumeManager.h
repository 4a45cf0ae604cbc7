#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/object/CObject.h"
#include "data/collections/IEnum.h"

namespace tavo::win32 {

// The volume functions of kernel32 that older systems lack, each null where Windows has none.
struct VolumeFunctions {
    decltype(&GetDiskFreeSpaceExW) getDiskFreeSpaceEx = nullptr;
    decltype(&GetVolumeNameForVolumeMountPointW) getVolumeNameForVolumeMountPoint = nullptr;
    decltype(&GetVolumePathNameW) getVolumePathName = nullptr;
    decltype(&FindFirstVolumeW) findFirstVolume = nullptr;
    decltype(&FindNextVolumeW) findNextVolume = nullptr;
    decltype(&FindVolumeClose) findVolumeClose = nullptr;
    decltype(&GetVolumePathNamesForVolumeNameW) getVolumePathNamesForVolumeName = nullptr;

    // Those of the running system.
    static VolumeFunctions lookUp();
};

// Drives and volumes of Windows, named by paths: the drive list, drive types, free space, labels, volume names and
// mount points, and the storage device behind a drive letter. It remembers nothing but the functions that it found,
// and asks Windows anew on every call. It may be a local or a member, and any thread may use it.
//
// A drive path is one whose first character is the drive letter, such as C:\folder or /C:/folder: spaces at its ends
// and one leading "/" are passed over. A failed query throws through raiseWin32Error() (CFileNotFoundError for a
// missing path) unless it says otherwise. An enumeration holds strings.
class CVolumeManager : public CObject {
public:
    CVolumeManager();
    // As on a system that has only these functions.
    explicit CVolumeManager(const VolumeFunctions& functions);

    // The roots, such as C:\, in Windows' order.
    P<IConstEnum> getLogicalDrives() const;
    // A DRIVE_ constant of the drive path's root; DRIVE_NO_ROOT_DIR also for a path without a first character.
    uint32_t getDriveType(const String& path) const;
    bool isCDROM(const String& path) const;
    bool isRemote(const String& path) const;
    // A drive whose media can be taken out, or whose device sits on a bus for plugging in (USB, for one) even when
    // Windows calls it fixed. Throws the error of getStorageDescriptor().
    bool isRemovable(const String& path) const;
    // In bytes, each stored where the pointer is not null.
    void getFreeSpace(const String& path, int64_t* freeForCaller, int64_t* totalFree) const;
    // The path must be a root with its backslash.
    String getVolumeLabel(const String& path) const;
    // The mount point that holds the path; the null string when Windows cannot tell.
    String getVolumePathName(const String& path) const;
    // Such as \\?\Volume{GUID}\, for a mount point with or without its trailing backslash. The null string when Windows
    // cannot tell; GetLastError() then says why.
    String getVolumeNameForMountPoint(const String& path) const;
    // The paths at which the named volume is mounted; null on a system that cannot tell.
    P<IConstEnum> getVolumePathNames(const String& volumeName) const;
    // Null on a system that cannot list volumes.
    P<IConstEnum> getVolumeNames() const;
    // Whether Windows can name the volume of a mount point.
    bool hasVolumeMountPoints() const;
    // Zeroes the buffer and fills it with the STORAGE_DEVICE_DESCRIPTOR of the device of the path's drive letter, which
    // must be upper case. Throws CError when the letter is wrong or the device cannot be asked.
    void getStorageDescriptor(const String& path, std::span<std::byte> buffer) const;
    // Empty when the device reports none. Throws the error of getStorageDescriptor().
    String getSerialNumber(const String& path) const;

private:
    VolumeFunctions functions_;
};

// C:\ for C: and C:/, and C:\ unchanged.
String appendBackslash(const String& path);
// The first character of a drive path, or the empty string when it has none.
String getDriveLetter(const String& path);

} // namespace tavo::win32
