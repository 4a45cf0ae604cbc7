#include "core/error/Errors.h"
#include "win32/files/CFileSystem.h"

// Volumes: what holds an item, and how much room is left on it.
namespace tavo::win32 {

P<IFileSystemVolume> CFileSystem::getVolume(const IURI*) {
    throwNotImplemented("CFileSystem::getVolume");
}

P<IFileSystemVolume> CFileSystem::getVolumeByID(const String&) {
    throwNotImplemented("CFileSystem::getVolumeByID");
}

int64_t CFileSystem::getFreeSpace(const IURI*) {
    throwNotImplemented("CFileSystem::getFreeSpace");
}

} // namespace tavo::win32
