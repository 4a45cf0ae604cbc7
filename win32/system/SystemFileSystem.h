#pragma once

#include "data/filesystem/IFileSystem.h"

namespace tavo::win32 {

// Defined in win32/files: a new Windows file system, which the system object keeps for its "file" URIs.
P<IFileSystem> createSystemFileSystem();

} // namespace tavo::win32
