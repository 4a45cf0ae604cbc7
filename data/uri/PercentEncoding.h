#pragma once

#include <string_view>

#include "core/text/String.h"

// The "%41" escapes of URIs, whose bytes are UTF-8. The null string stays null throughout.
namespace tavo {

// What each component may hold unescaped, besides the characters that never are escaped.
inline constexpr std::wstring_view kAllowedInUserInfo = L";:,&=+$";
inline constexpr std::wstring_view kAllowedInPath = L";:,/@&=+$";
inline constexpr std::wstring_view kAllowedInQueryOrFragment = L";:,/?@&=+$";

// Escapes the ASCII characters that are neither unreserved (RFC 2396) nor allowed. All others stay.
String percentEncode(const String& text, std::wstring_view allowed);
String percentEncodeNonASCII(const String& text);
// The escapes of one character, whether it needs them or not.
String percentEncodeChar(CodePoint codePoint);

// Never fails: an escape that is not valid UTF-8 is read as Latin-1, and a "%" that begins no escape stays.
String percentDecode(const String& text);
String percentDecodeNonASCII(const String& text);

} // namespace tavo
