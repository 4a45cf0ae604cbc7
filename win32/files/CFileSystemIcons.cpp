#include "core/error/Errors.h"
#include "win32/files/CFileSystem.h"

// The icon of a file without one of its own.
namespace tavo::win32 {

P<IURI> CFileSystem::getDefaultIcon() {
    throwNotImplemented("CFileSystem::getDefaultIcon");
}

} // namespace tavo::win32
