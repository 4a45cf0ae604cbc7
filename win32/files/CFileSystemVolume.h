#pragma once

#include <span>
#include <vector>

#include "core/object/CObject.h"
#include "win32/files/CVolumeManager.h"
#include "win32/files/IWin32FileSystemVolume.h"

namespace tavo::win32 {

class CDeviceManager;

// One volume of the Windows file system, named by its root: a mount point such as C:\ or a volume name such as
// \\?\Volume{GUID}\. Make it with makeFileSystemVolume().
class CFileSystemVolume : public CObject, public virtual IWin32FileSystemVolume {
public:
    // A volume id, such as osfs:C: (its root then has a final backslash), or a root as it stands.
    explicit CFileSystemVolume(const String& idOrRoot);
    // As on a system that has only these volume functions.
    CFileSystemVolume(const String& idOrRoot, const VolumeFunctions& functions);

    String getID() const override;
    String getLabel() const override;
    P<IConstEnum> getMountPoints() const override;
    int64_t getFreeSpace() const override;
    String getLocationInfo() const override;
    String getSerialNumber(const IURI* uri) const override;

    int64_t getFreeSpaceForCaller() const override;
    bool isRemovable(const IURI* uri) const override;
    bool isRemote(const IURI* uri) const override;
    bool isCDROM(const IURI* uri) const override;
    uint32_t getDriveType(const IURI* uri) const override;

private:
    String root_;
    CVolumeManager volumeManager_;
};

P<IFileSystemVolume> makeFileSystemVolume(const String& idOrRoot);

// A drive and the name of its volume, the null string where Windows gives none.
struct DriveVolume {
    String drive;
    String volumeName;
};

// The drives, in their order, that belong to a volume: those whose volume has its name, and the one that is its root.
std::vector<String> selectDrivesOfVolume(const String& volumeName, const String& root,
                                         std::span<const DriveVolume> drives);

// The location of the hardware above the disk that holds the volume: that of the disk drive's parent device, when
// it says more than three characters. Empty when the way there cannot be found.
String findLocationInfo(const CDeviceManager& devices, const String& volumeName);

// The root of a path for which Windows names no mount point: \\server\share\ of a network path, or C:\. Throws
// CURITypeNotSupportedError for a path with neither.
String deriveVolumeRoot(const String& path);

// The path of the drive that holds the item, such as C:\; the null string for an item without a drive letter.
// Throws what the conversion of a "shellid" URI throws.
String findDrivePath(const IURI* uri);

} // namespace tavo::win32
