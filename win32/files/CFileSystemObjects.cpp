#include "win32/files/CFileInformation.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/CFileSystemFolderCursor.h"
#include "win32/system/ShellIDURI.h"

// Folder cursors and the file information of version resources.
namespace tavo::win32 {

P<IFileObjectCursor> CFileSystem::getFolderCursor(const IURI* uri, const String& pattern) {
    return makeFileSystemFolderCursor(shellIDURIToFileURI(uri).get(), pattern);
}

P<IFileInformation> CFileSystem::getFileInformation(const IURI* uri) {
    return makeFileInformation(uri);
}

} // namespace tavo::win32
