#include "win32/system/FolderQueries.h"

#include <vector>

#include "core/error/CException.h"
#include "win32/system/CRegistryValueStore.h"
#include "win32/system/ExportedFunction.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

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
    return findFunction<GetUserNameExFunction>(secur32, "GetUserNameExW");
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
    String value = nullString;
    try {
        const P<CRegistryValueStore> store = createObject<CRegistryValueStore>(root, keyPath, StoreMode::kRead);
        value = store->getString(valueName, nullString, nullptr);
    } catch (const CException&) {
        // A key that cannot be read holds nothing for the caller.
    }
    return value.isNull() ? defaultValue : value;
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
