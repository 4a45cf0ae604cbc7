#include "core/error/Win32Error.h"

#include <windows.h>

#include "core/object/Cast.h"
#include "core/object/TUniqueHandle.h"
#include "data/uri/URIErrors.h"

namespace tavo::win32 {
namespace {

std::wstring_view withoutLineBreak(std::wstring_view text) {
    for (const std::wstring_view lineBreak : {L"\r\n", L"\n"}) {
        if (text.ends_with(lineBreak))
            return text.substr(0, text.size() - lineBreak.size());
    }
    return text;
}

String fillInErrorText(const String& message, uint32_t code) {
    return message.replace("%ERRORDESC%", getSystemErrorText(code));
}

CFileNotFoundError makeNotFoundError(uint32_t code, const String& message, const IURI* uri) {
    if (message.isEmpty())
        return uri ? CFileNotFoundError(uri) : CFileNotFoundError();
    const String text = fillInErrorText(message, code);
    return uri ? CFileNotFoundError(text, uri) : CFileNotFoundError(text);
}

} // namespace

String getSystemErrorText(uint32_t code) {
    // Some texts hold inserts such as "%1", for which there are no arguments.
    constexpr DWORD kFlags =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    wchar_t* text = nullptr;
    if (!FormatMessageW(kFlags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr))
        return {};
    const TUniqueHandle<HLOCAL, LocalFree> owner(text);
    return String::fromWide(withoutLineBreak(text));
}

void raiseWin32Error(uint32_t code, const String& message, const IBase* object) {
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
        throw makeNotFoundError(code, message, cast<IURI>(object));
    throw CError(message.isNull() ? getSystemErrorText(code) : fillInErrorText(message, code));
}

void raiseLastError(const IBase* object) {
    const DWORD code = GetLastError();
    raiseWin32Error(code, nullString, object);
}

} // namespace tavo::win32
