#include "data/filesystem/IFileSystemManager.h"

#include "core/object/CGlobalObjFactory.h"

namespace tavo {

P<IFileSystemManager>& getFileSystemManager() {
    return getSingleton<createFileSystemManager>();
}

} // namespace tavo
