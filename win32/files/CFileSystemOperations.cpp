#include "core/error/Errors.h"
#include "win32/files/CFileSystem.h"

// The operations that change the disk: copy, delete and make folders.
namespace tavo::win32 {

void CFileSystem::copyFile(const IURI*, const IURI*, bool, IProgressListener*) {
    throwNotImplemented("CFileSystem::copyFile");
}

bool CFileSystem::deleteFile(const IURI*, bool) {
    throwNotImplemented("CFileSystem::deleteFile");
}

bool CFileSystem::deleteFolder(const IURI*, bool) {
    throwNotImplemented("CFileSystem::deleteFolder");
}

bool CFileSystem::deleteFolderRecursive(const IURI*, bool) {
    throwNotImplemented("CFileSystem::deleteFolderRecursive");
}

bool CFileSystem::createFolder(const IURI*, bool) {
    throwNotImplemented("CFileSystem::createFolder");
}

} // namespace tavo::win32
