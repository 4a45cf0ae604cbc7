#pragma once

#include <cstdint>

#include "core/text/String.h"

// Defined in win32/system, because the errors for missing files carry a URI.
namespace tavo::win32 {

// Windows' own text for an error code, without its line break; empty when there is none.
String getSystemErrorText(uint32_t code);

// Throws CFileNotFoundError for a missing file or path (with the URI, when `object` is one) and CError otherwise.
// "%ERRORDESC%" in the message becomes Windows' text, which stands alone when the message is the null string.
//
// Read GetLastError() into a variable first: making the other arguments may change it.
[[noreturn]] void raiseWin32Error(uint32_t code, const String& message = nullString, const IBase* object = nullptr);

// raiseWin32Error() for GetLastError()'s code and Windows' own text. Call it straight after the call that failed.
[[noreturn]] void raiseLastError(const IBase* object = nullptr);

} // namespace tavo::win32
