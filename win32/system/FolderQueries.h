#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

#include "core/error/Win32Error.h"
#include "core/text/String.h"
#include "data/uri/IPathes.h"

// What the system object's folder and user operations ask Windows, apart from the system object, so that answers of
// other systems can be supplied to them.
namespace tavo::win32 {

// secur32's GetUserNameExW.
using GetUserNameExFunction = BOOLEAN(WINAPI*)(int format, wchar_t* buffer, ULONG* size);
using GetUserNameAFunction = BOOL(WINAPI*)(char* buffer, DWORD* size);
using GetDriveTypeAFunction = UINT(WINAPI*)(const char* root);

// The program file of the process, however long its path.
P<IURI> findApplicationURI(const IPathes& pathes);
// Null before Windows 2000, or where secur32 lacks it. The library then stays loaded.
GetUserNameExFunction findGetUserNameEx();

// DOMAIN\user. Throws the system's error when Windows tells no name.
String askUserNameEx(GetUserNameExFunction getUserNameEx);
// The account's name, from the system code page. Throws the system's error when Windows tells none.
String askUserNameA(GetUserNameAFunction getUserNameA);

// A string value; `defaultValue` when the key or the value is missing, is not a string, or cannot be read. Never
// throws.
String readRegistryString(HKEY root, const String& keyPath, const String& valueName, const String& defaultValue);

// "X:\" of the first drive from C to Z in the GetLogicalDrives() mask that is fixed; null when there is none. The
// floppy drives are never asked: they would spin up.
String findFirstFixedDrive(DWORD drives, GetDriveTypeAFunction getDriveType);

// With a separator at its end, unless it has one already.
String withFinalSeparator(const String& path, const char* separator);

// The text that Windows writes into a buffer of the caller's. `ask`(buffer, size) answers the length of the text,
// or, when the buffer is too small, the size that it needs or the size that it was given; 0 when it fails. The
// buffer grows until the whole text fits. Throws the system's error for a failure.
template <class Ask>
std::wstring askForText(DWORD size, Ask ask) {
    for (;;) {
        std::wstring buffer(size, L'\0');
        const DWORD length = ask(buffer.data(), size);
        if (length == 0)
            raiseLastError();
        if (length < size) {
            buffer.resize(length);
            return buffer;
        }
        size = std::max(length + 1, size * 2);
    }
}

} // namespace tavo::win32
