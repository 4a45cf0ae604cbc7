#include "core/error/Errors.h"
#include "win32/files/CFileSystem.h"

// Volume listeners, told of drives that arrive and leave.
namespace tavo::win32 {

void CFileSystem::addVolumeListener(IFileSystemVolumeListener*) {
    throwNotImplemented("CFileSystem::addVolumeListener");
}

void CFileSystem::addOwnedVolumeListener(IFileSystemVolumeListener*) {
    throwNotImplemented("CFileSystem::addOwnedVolumeListener");
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener*) {
    throwNotImplemented("CFileSystem::removeVolumeListener");
}

} // namespace tavo::win32
