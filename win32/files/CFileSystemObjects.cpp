#include "core/error/Errors.h"
#include "win32/files/CFileSystem.h"

// Folder cursors and the file information of version resources.
namespace tavo::win32 {

P<IFileObjectCursor> CFileSystem::getFolderCursor(const IURI*, const String&) {
    throwNotImplemented("CFileSystem::getFolderCursor");
}

P<IFileInformation> CFileSystem::getFileInformation(const IURI*) {
    throwNotImplemented("CFileSystem::getFileInformation");
}

} // namespace tavo::win32
