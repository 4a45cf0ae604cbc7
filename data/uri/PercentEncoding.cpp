#include "data/uri/PercentEncoding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/text/CharEncodings.h"

namespace tavo {
namespace {

constexpr CodePoint kFirstNonASCII = 0x80;
constexpr size_t kEscapeLength = 3;
constexpr std::wstring_view kHexDigits = L"0123456789ABCDEF";
constexpr std::wstring_view kUnreservedMarks = L"!'()*-._~";

using UTF8Sequence = std::array<uint8_t, 4>;

bool isUnreserved(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           kUnreservedMarks.find(c) != kUnreservedMarks.npos;
}

void appendEscape(std::wstring& out, uint8_t byte) {
    out += {L'%', kHexDigits[byte / 16], kHexDigits[byte % 16]};
}

void appendUTF16(std::wstring& out, CodePoint codePoint) {
    std::array<wchar_t, 2> units{};
    const int byteLength = getUTF16CharEncoding()->encodeChar(codePoint, units.data(), sizeof units, 0);
    out.append(units.data(), byteLength / sizeof(wchar_t));
}

// The byte of the n-th of the escapes that `text` begins with.
std::optional<uint8_t> readEscapedByte(std::wstring_view text, size_t n) {
    const size_t at = n * kEscapeLength;
    if (text.size() < at + kEscapeLength || text[at] != L'%')
        return std::nullopt;
    const int high = hexDigitValue(text[at + 1]);
    const int low = hexDigitValue(text[at + 2]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return static_cast<uint8_t>(high * 16 + low);
}

struct EscapedChar {
    CodePoint codePoint;
    size_t length;
};

std::optional<EscapedChar> decodeEscape(std::wstring_view text) {
    UTF8Sequence bytes{};
    size_t count = 0;
    for (; count < bytes.size(); ++count) {
        const auto byte = readEscapedByte(text, count);
        if (!byte)
            break;
        bytes[count] = *byte;
    }
    if (count == 0)
        return std::nullopt;

    CodePoint codePoint = 0;
    const int used = utf8DecodeCharStrict(&codePoint, bytes.data(), static_cast<int>(count), 0);
    // Two escaped surrogates would otherwise join into a character that the text never held.
    if (used < 0 || isSurrogate(codePoint))
        return EscapedChar{bytes[0], kEscapeLength};
    return EscapedChar{codePoint, static_cast<size_t>(used) * kEscapeLength};
}

String decodeFrom(CodePoint lowest, const String& text) {
    if (text.isNull())
        return text;
    const std::wstring wide = text.toWide();
    std::wstring out;
    for (std::wstring_view rest = wide; !rest.empty();) {
        const auto escaped = decodeEscape(rest);
        if (escaped && escaped->codePoint >= lowest) {
            appendUTF16(out, escaped->codePoint);
            rest.remove_prefix(escaped->length);
        } else {
            out += rest.front();
            rest.remove_prefix(1);
        }
    }
    return String::fromWide(out);
}

} // namespace

String percentEncode(const String& text, std::wstring_view allowed) {
    if (text.isNull())
        return text;
    std::wstring out;
    for (const wchar_t c : text.toWide()) {
        if (c >= kFirstNonASCII || isUnreserved(c) || allowed.find(c) != allowed.npos)
            out += c;
        else
            appendEscape(out, static_cast<uint8_t>(c));
    }
    return String::fromWide(out);
}

String percentEncodeNonASCII(const String& text) {
    if (text.isNull())
        return text;
    std::wstring out;
    for (const uint8_t byte : text.toStdString()) {
        if (byte < kFirstNonASCII)
            out += byte;
        else
            appendEscape(out, byte);
    }
    return String::fromWide(out);
}

String percentEncodeChar(CodePoint codePoint) {
    UTF8Sequence bytes{};
    const int count = utf8EncodeChar(codePoint, bytes.data(), static_cast<int>(bytes.size()), 0);
    std::wstring out;
    for (int i = 0; i < count; ++i)
        appendEscape(out, bytes[i]);
    return String::fromWide(out);
}

String percentDecode(const String& text) {
    return decodeFrom(0, text);
}

String percentDecodeNonASCII(const String& text) {
    return decodeFrom(kFirstNonASCII, text);
}

} // namespace tavo
