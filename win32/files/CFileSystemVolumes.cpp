#include "core/error/Errors.h"
#include "core/object/Cast.h"
#include "data/uri/IPathes.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/CFileSystemVolume.h"
#include "win32/files/VolumeIDs.h"
#include "win32/system/ShellIDURI.h"

// Volumes: what holds an item, and how much room is left on it.
namespace tavo::win32 {

P<IFileSystemVolume> CFileSystem::getVolume(const IURI* uri) {
    const String path = pathFromURI(shellIDURIToFileURI(uri).get(), false);
    const String mountPoint = volumeManager_.getVolumePathName(path);
    return makeFileSystemVolume(mountPoint.isEmpty() ? deriveVolumeRoot(path) : mountPoint);
}

P<IFileSystemVolume> CFileSystem::getVolumeByID(const String& id) {
    if (!win32::isVolumeID(id))
        throw CInvalidVolumeIDError(id);
    return makeFileSystemVolume(id);
}

int64_t CFileSystem::getFreeSpace(const IURI* uri) {
    const P<IFileSystemVolume> volume = getVolume(uri);
    auto* const windowsVolume = cast<IWin32FileSystemVolume>(volume.get());
    if (!windowsVolume)
        throw CCastError(volume.get(), &typeid(IWin32FileSystemVolume));
    return windowsVolume->getFreeSpaceForCaller();
}

} // namespace tavo::win32
