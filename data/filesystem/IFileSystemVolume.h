#pragma once

#include "core/object/IBase.h"

namespace tavo {

// One mounted volume of a file system, as IFileSystem::getVolume() answers it. Its operations come with the volumes.
class IFileSystemVolume : public virtual IBase {};

} // namespace tavo
