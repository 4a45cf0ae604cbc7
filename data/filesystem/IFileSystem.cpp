#include "data/filesystem/IFileSystem.h"

#include "core/error/Errors.h"

namespace tavo {

void IFileSystem::copyFile(const IURI*, const IURI*, bool, IProgressListener*) {
    throw CMethodNotImplementedError("IFileSystem::copyFile", this);
}

} // namespace tavo
