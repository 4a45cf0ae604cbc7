#include "win32/system/SystemFileSystem.h"

#include "win32/files/CFileSystem.h"

namespace tavo::win32 {

P<IFileSystem> createSystemFileSystem() {
    return createObject<CFileSystem>();
}

} // namespace tavo::win32
