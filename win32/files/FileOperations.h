#pragma once

#include <windows.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "data/filesystem/IProgressListener.h"

// The parts of the file system's disk operations that tests reach on their own, since Wine never calls a copy's
// progress routine and is no Windows without Unicode.
namespace tavo::win32 {

// What a copy hands its progress routine. An exception of the listener must not pass through Windows' frames: the
// routine keeps it and cancels the copy, which throws it once Windows has returned.
struct CopyProgress {
    IProgressListener* listener = nullptr;
    std::exception_ptr error;
};

// The progress routine of CopyFileExW(), whose data is a CopyProgress. Asks the listener with the bytes copied and
// the file's size; false, or an exception, cancels.
DWORD CALLBACK copyProgressRoutine(LARGE_INTEGER totalSize, LARGE_INTEGER totalTransferred, LARGE_INTEGER streamSize,
                                   LARGE_INTEGER streamTransferred, DWORD stream, DWORD reason, HANDLE source,
                                   HANDLE target, void* progress);

// The one name that SHFileOperationA() is to read, ended by two NULs, in the code page. None when a character has no
// form there: the "?" that would stand for it is a pattern to the shell.
std::optional<std::string> toShellNameList(std::wstring_view path, UINT codePage);

} // namespace tavo::win32
