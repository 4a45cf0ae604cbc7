#include "win32/files/CFileSystemVolume.h"

#include "core/error/Errors.h"
#include "core/error/Win32Error.h"
#include "data/collections/Enumerations.h"
#include "data/collections/IArray.h"
#include "data/system/ISystem.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"
#include "win32/files/CDeviceManager.h"
#include "win32/files/VolumeIDs.h"
#include "win32/system/ShellIDURI.h"

namespace tavo::win32 {
namespace {

constexpr size_t kVolumeIDPrefixLength = std::char_traits<char>::length(kVolumeIDPrefix);
constexpr const char* kDiskDriveClass = "DiskDrive";
// Shorter location texts say nothing that helps to find the disk.
constexpr int kShortestLocation = 4;
constexpr std::wstring_view kServerPrefix = LR"(\\)";

String rootOf(const String& idOrRoot) {
    if (isVolumeID(idOrRoot))
        return appendBackslash(idOrRoot.substring(static_cast<int>(kVolumeIDPrefixLength)));
    return idOrRoot;
}

bool isDrivePath(const String& path) {
    return !path.isNull() && path.getLength() >= 2 && path.toWide()[1] == L':';
}

// That of findDrivePath(), for the operations that answer false for any URI they cannot place.
String findDrivePathQuietly(const IURI* uri) {
    try {
        return findDrivePath(uri);
    } catch (const CException&) {
        return nullString;
    }
}

} // namespace

CFileSystemVolume::CFileSystemVolume(const String& idOrRoot) : root_(rootOf(idOrRoot)) {}

CFileSystemVolume::CFileSystemVolume(const String& idOrRoot, const VolumeFunctions& functions)
    : root_(rootOf(idOrRoot)), volumeManager_(functions) {}

String CFileSystemVolume::getID() const {
    String name = nullString;
    if (volumeManager_.hasVolumeMountPoints()) {
        name = volumeManager_.getVolumeNameForMountPoint(root_);
        const DWORD error = name.isNull() ? GetLastError() : ERROR_SUCCESS;
        // A root that Windows does not know as a mount point still has an id, if it exists at all.
        if (error == ERROR_PATH_NOT_FOUND && !getSystem()->folderExists(pathToURI(root_).get()))
            raiseWin32Error(ERROR_PATH_NOT_FOUND);
    }
    return kVolumeIDPrefix + (name.isNull() ? root_ : name);
}

String CFileSystemVolume::getLabel() const {
    return volumeManager_.getVolumeLabel(root_);
}

P<IConstEnum> CFileSystemVolume::getMountPoints() const {
    const String name = volumeManager_.getVolumeNameForMountPoint(root_);
    const P<IConstEnum> paths = name.isNull() ? nullptr : volumeManager_.getVolumePathNames(name);
    std::vector<String> mountPoints;
    if (paths) {
        mountPoints = readStrings(paths);
    } else {
        std::vector<DriveVolume> drives;
        for (const String& drive : readStrings(volumeManager_.getLogicalDrives())) {
            String driveName;
            if (!name.isNull()) {
                try {
                    driveName = volumeManager_.getVolumeNameForMountPoint(drive);
                } catch (const CException&) {
                }
            }
            drives.push_back({drive, driveName});
        }
        mountPoints = selectDrivesOfVolume(name, root_, drives);
    }
    const P<IArray> uris = createEmptyArray();
    for (const String& mountPoint : mountPoints)
        uris->add(pathToURI(appendBackslash(mountPoint)).get());
    return uris->getConstEnum();
}

int64_t CFileSystemVolume::getFreeSpace() const {
    int64_t total = 0;
    volumeManager_.getFreeSpace(root_, nullptr, &total);
    return total;
}

String CFileSystemVolume::getLocationInfo() const {
    const String name = volumeManager_.getVolumeNameForMountPoint(root_);
    if (name.isNull())
        return "";
    const CDeviceManager devices(kVolumeInterfaceClass);
    return findLocationInfo(devices, name);
}

String CFileSystemVolume::getSerialNumber(const IURI* uri) const {
    const String drive = findDrivePath(uri);
    return drive.isNull() ? nullString : volumeManager_.getSerialNumber(drive);
}

int64_t CFileSystemVolume::getFreeSpaceForCaller() const {
    int64_t forCaller = 0;
    volumeManager_.getFreeSpace(root_, &forCaller, nullptr);
    return forCaller;
}

bool CFileSystemVolume::isRemovable(const IURI* uri) const {
    const String drive = findDrivePathQuietly(uri);
    return !drive.isNull() && volumeManager_.isRemovable(drive);
}

bool CFileSystemVolume::isRemote(const IURI* uri) const {
    if (!uri->getHost().isEmpty())
        return true;
    const String drive = findDrivePathQuietly(uri);
    return !drive.isNull() && volumeManager_.isRemote(drive);
}

bool CFileSystemVolume::isCDROM(const IURI* uri) const {
    const String drive = findDrivePathQuietly(uri);
    return !drive.isNull() && volumeManager_.isCDROM(drive);
}

uint32_t CFileSystemVolume::getDriveType(const IURI* uri) const {
    const String drive = findDrivePathQuietly(uri);
    return drive.isNull() ? 0 : volumeManager_.getDriveType(drive);
}

P<IFileSystemVolume> makeFileSystemVolume(const String& idOrRoot) {
    return createObject<CFileSystemVolume>(idOrRoot);
}

std::vector<String> selectDrivesOfVolume(const String& volumeName, const String& root,
                                         std::span<const DriveVolume> drives) {
    std::vector<String> selected;
    for (const auto& [drive, driveVolume] : drives) {
        const bool sameVolume = !volumeName.isNull() && !driveVolume.isNull() && driveVolume->equals(volumeName.get());
        if (sameVolume || drive->equals(root.get()))
            selected.push_back(drive);
    }
    return selected;
}

String findLocationInfo(const CDeviceManager& devices, const String& volumeName) {
    SP_DEVINFO_DATA volume{};
    SP_DEVINFO_DATA disk{};
    SP_DEVINFO_DATA hardware{};
    if (!devices.findVolumeDevice(volume, volumeName) || !devices.getParentDevice(disk, volume))
        return "";
    const String deviceClass = devices.getDeviceStringProperty(disk, SPDRP_CLASS);
    if (deviceClass.isNull() || !deviceClass->equalsNoCaseLatin1(kDiskDriveClass) ||
        !devices.getParentDevice(hardware, disk))
        return "";
    const String location = devices.getDeviceStringProperty(hardware, SPDRP_LOCATION_INFORMATION);
    return !location.isNull() && location.getLength() >= kShortestLocation ? location : String("");
}

String deriveVolumeRoot(const String& path) {
    std::wstring text = path.toWide();
    if (text.starts_with(kServerPrefix)) {
        const size_t server = text.find(L'\\', kServerPrefix.size());
        const size_t share = server == text.npos ? text.npos : text.find(L'\\', server + 1);
        if (share != text.npos)
            text.resize(share);
    } else if (text.size() < 2 || text[1] != L':') {
        throw CURITypeNotSupportedError();
    } else {
        text.resize(2);
    }
    if (!text.ends_with(L'\\') && !text.ends_with(L'/'))
        text += L'\\';
    return String::fromWide(text);
}

String findDrivePath(const IURI* uri) {
    P<IURI> item = shellIDURIToFileURI(uri);
    // Each step goes one folder up, so the climb ends.
    while (item && !item->isEmpty() && !item->isRootPath() && !item->isRootFolder()) {
        P<IURI> folder = item->getFolderURI();
        if (folder && folder->getPath().getLength() >= item->getPath().getLength())
            return nullString;
        item = std::move(folder);
    }
    if (!item || item->isEmpty() || item->isRootPath())
        return nullString;
    const String path = pathFromURI(item.get(), false);
    return isDrivePath(path) ? path : nullString;
}

} // namespace tavo::win32
