#pragma once

#include "core/object/IBase.h"

namespace tavo {

// What a file's version resource says of it, with its size and times, as IFileSystem::getFileInformation() answers
// it. Its operations come with the file information.
class IFileInformation : public virtual IBase {};

} // namespace tavo
