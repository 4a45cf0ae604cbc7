#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/text/String.h"

namespace tavo {

// Replaces placeholders such as "%FILE%" in one pass, so that a value that happens to hold a placeholder, as a file
// name may, stays as it is.
String fillPlaceholders(const String& text, std::initializer_list<std::pair<std::wstring_view, String>> values);

} // namespace tavo
