#include "core/log/DebugOutput.h"

#include <windows.h>

namespace tavo {

void debugOutput(const wchar_t* text) noexcept {
    OutputDebugStringW(text);
}

void debugOutput(const String& text) {
    debugOutput(text.toWide().c_str());
}

} // namespace tavo
