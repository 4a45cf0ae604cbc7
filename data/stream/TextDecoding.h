#pragma once

#include <string_view>

#include "core/text/String.h"

namespace tavo {

// UTF-16 and UTF-32 are little-endian. Any other value stands for the system code page.
enum class TextEncoding : int32_t { CodePage = 0, Latin1 = 1, UTF8 = 2, UTF16 = 3, UTF32 = 4 };

// The text in the bytes of a file, never null. A byte-order mark is dropped, and overrules `encoding`; after the mark
// of an encoding that the library lacks, the rest is taken for UTF-8. Invalid bytes are passed over.
String decodeTextFile(std::string_view bytes, TextEncoding encoding);

} // namespace tavo
