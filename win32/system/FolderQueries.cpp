#include "win32/system/FolderQueries.h"

#include <vector>

#include "core/object/TUniqueHandle.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

using OpenKey = TUniqueHandle<HKEY, RegCloseKey>;

// NameSamCompatible of EXTENDED_NAME_FORMAT.
constexpr int kSamCompatibleName = 2;
// What a name is given when Windows says that it needs no room, which it should not.
constexpr ULONG kUnexpectedNameSize = 1000;
// Room for a name that grows between two calls.
constexpr ULONG kNameSlack = 10;
constexpr DWORD kModuleNameLength = 1000;

} // namespace

P<IURI> findApplicationURI(const IPathes& pathes) {
    // Windows cuts a long path and answers the buffer's size: the text fits once the answer is smaller.
    const std::wstring path = askForText(
        kModuleNameLength + 1, [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
    return pathes.pathToURI(String::fromWide(path));
}

GetUserNameExFunction findGetUserNameEx() {
    if (!isWindowsVersionAtLeast(5, 0, WindowsVersion::kNever, WindowsVersion::kNever))
        return nullptr;
    const HMODULE secur32 = LoadLibraryA("secur32.dll");
    if (!secur32)
        return nullptr;
    return reinterpret_cast<GetUserNameExFunction>(reinterpret_cast<void*>(GetProcAddress(secur32, "GetUserNameExW")));
}

String askUserNameEx(GetUserNameExFunction getUserNameEx) {
    ULONG size = 0;
    if (getUserNameEx(kSamCompatibleName, nullptr, &size)) {
        size = kUnexpectedNameSize;
    } else if (const DWORD code = GetLastError(); code != ERROR_MORE_DATA) {
        raiseWin32Error(code);
    }
    for (;;) {
        // One more than Windows is told of, so that the text always ends.
        std::vector<wchar_t> buffer(size + kNameSlack + 1, L'\0');
        ULONG given = size + kNameSlack;
        if (getUserNameEx(kSamCompatibleName, buffer.data(), &given))
            return String::fromWChar(buffer.data());
        const DWORD code = GetLastError();
        if (code != ERROR_MORE_DATA || given <= size + kNameSlack)
            raiseWin32Error(code);
        size = given;
    }
}

String askUserNameA(GetUserNameAFunction getUserNameA) {
    DWORD size = 0;
    if (!getUserNameA(nullptr, &size)) {
        if (const DWORD code = GetLastError(); code != ERROR_INSUFFICIENT_BUFFER)
            raiseWin32Error(code);
    }
    for (;;) {
        std::vector<char> buffer(size + kNameSlack + 1, '\0');
        DWORD given = size + kNameSlack;
        if (getUserNameA(buffer.data(), &given))
            return String::fromCP(buffer.data());
        const DWORD code = GetLastError();
        if (code != ERROR_INSUFFICIENT_BUFFER || given <= size + kNameSlack)
            raiseWin32Error(code);
        size = given;
    }
}

String readRegistryString(HKEY root, const String& keyPath, const String& valueName, const String& defaultValue) {
    const std::wstring path = keyPath.toWide();
    const std::wstring name = valueName.toWide();
    // U+0000 would end the name early, and name another value.
    if (path.find(L'\0') != path.npos || name.find(L'\0') != name.npos)
        return defaultValue;
    OpenKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        return defaultValue;
    std::vector<BYTE> data(MAX_PATH * sizeof(wchar_t));
    for (;;) {
        DWORD type = REG_NONE;
        auto size = static_cast<DWORD>(data.size());
        const LSTATUS status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, data.data(), &size);
        if (status == ERROR_MORE_DATA) {
            data.resize(size);
            continue;
        }
        if (status != ERROR_SUCCESS || type != REG_SZ)
            return defaultValue;
        // A value may be stored with or without its terminator.
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        if (!text.empty() && text.back() == L'\0')
            text.pop_back();
        return String::fromWide(text);
    }
}

String findFirstFixedDrive(DWORD drives, GetDriveTypeAFunction getDriveType) {
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (!(drives & (1u << (letter - 'A'))))
            continue;
        const char root[] = {letter, ':', '\\', '\0'};
        if (getDriveType(root) == DRIVE_FIXED)
            return String::fromLatin1(root);
    }
    return nullString;
}

String withFinalSeparator(const String& path, const char* separator) {
    const std::wstring text = path.toWide();
    return text.ends_with(L'\\') || text.ends_with(L'/') ? path : path + separator;
}

} // namespace tavo::win32
