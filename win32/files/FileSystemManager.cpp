#include "data/filesystem/CFileSystemManager.h"
#include "win32/files/CFileSystem.h"

namespace tavo {

P<IFileSystemManager> createFileSystemManager() {
    P<IFileSystemManager> manager = createObject<CFileSystemManager>();
    manager->addFileSystem(createObject<win32::CFileSystem>().get());
    return manager;
}

} // namespace tavo
