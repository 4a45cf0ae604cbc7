#include "core/error/Errors.h"
#include "win32/files/CFileSystem.h"

// Shell items: the root folders, an item's ancestors, shell folders and file objects.
namespace tavo::win32 {

P<IConstEnum> CFileSystem::getRootFolders() {
    throwNotImplemented("CFileSystem::getRootFolders");
}

P<IConstEnum> CFileSystem::getPathHierarchy(const IURI*) {
    throwNotImplemented("CFileSystem::getPathHierarchy");
}

P<IFileObjectCursor> CFileSystem::getShellFolderCursor(const IURI*) {
    throwNotImplemented("CFileSystem::getShellFolderCursor");
}

P<IFileObject> CFileSystem::getFileObject(const IURI*) {
    throwNotImplemented("CFileSystem::getFileObject");
}

} // namespace tavo::win32
