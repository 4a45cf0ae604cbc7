#pragma once

#include <windows.h>

#include <cstdint>

#include "data/filesystem/IFileObject.h"

// What a file object makes of the record that Windows' file search fills.
namespace tavo::win32 {

FileKind kindOf(const WIN32_FIND_DATAW& findData);
String nameOf(const WIN32_FIND_DATAW& findData);
// Both words, also for a folder.
int64_t sizeOf(const WIN32_FIND_DATAW& findData);
// Microseconds since 1900. A time of zero is one that Windows did not give, and stays 0.
Time timeOf(const FILETIME& fileTime);
// The flags of IFileObject: FILE_ATTRIBUTE_HIDDEN is kFileHidden, FILE_ATTRIBUTE_READONLY is kFileReadOnly.
int32_t flagsOf(DWORD attributes);
// The attributes with those two set as the flags have them, and the others kept.
DWORD withFlags(DWORD attributes, int32_t flags);

} // namespace tavo::win32
