#include "win32/files/FileFindData.h"

#include <cwchar>

#include "win32/system/FileTime.h"

namespace tavo::win32 {

FileKind kindOf(const WIN32_FIND_DATAW& findData) {
    return findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::File;
}

String nameOf(const WIN32_FIND_DATAW& findData) {
    // Windows ends the name with a zero, but a record that it did not fill need not have one.
    const size_t length = wcsnlen(findData.cFileName, std::size(findData.cFileName));
    return String::fromWChar(findData.cFileName, static_cast<int>(length));
}

int64_t sizeOf(const WIN32_FIND_DATAW& findData) {
    return static_cast<int64_t>(uint64_t{findData.nFileSizeHigh} << 32 | findData.nFileSizeLow);
}

Time timeOf(const FILETIME& fileTime) {
    if (fileTime.dwLowDateTime == 0 && fileTime.dwHighDateTime == 0)
        return 0;
    return fileTimeToMicroseconds(&fileTime);
}

int32_t flagsOf(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_HIDDEN ? kFileHidden : 0) |
           (attributes & FILE_ATTRIBUTE_READONLY ? kFileReadOnly : 0);
}

DWORD withFlags(DWORD attributes, int32_t flags) {
    attributes &= ~DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY};
    if (flags & kFileHidden)
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (flags & kFileReadOnly)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

} // namespace tavo::win32
