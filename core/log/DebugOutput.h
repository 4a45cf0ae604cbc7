#pragma once

#include "core/text/String.h"

namespace tavo {

// Hands the text to an attached debugger as it is; no line break is added.
void debugOutput(const wchar_t* text) noexcept;
void debugOutput(const String& text);

} // namespace tavo
