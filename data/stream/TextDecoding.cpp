#include "data/stream/TextDecoding.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error/ByteCount.h"

namespace tavo {
namespace {

using namespace std::string_view_literals;

struct ByteOrderMark {
    std::string_view signature;
    size_t length;
    TextEncoding encoding;
    bool bigEndian = false;
};

// The first match counts: the mark of little-endian UTF-32 begins with that of UTF-16.
constexpr ByteOrderMark kMarks[] = {
    {"\0\0\xFE\xFF"sv, 4, TextEncoding::UTF32, true},
    {"\xFF\xFE\0\0"sv, 4, TextEncoding::UTF32},
    {"\xFE\xFF", 2, TextEncoding::UTF16, true},
    {"\xFF\xFE", 2, TextEncoding::UTF16},
    {"\xEF\xBB\xBF", 3, TextEncoding::UTF8},
    {"\xDD\x73\x66\x73", 4, TextEncoding::UTF8}, // UTF-EBCDIC
    {"\x84\x31\x95\x33", 4, TextEncoding::UTF8}, // GB-18030
    {"\xF7\x64\x4C", 3, TextEncoding::UTF8},     // UTF-1
    {"\x0E\xFE\xFF", 3, TextEncoding::UTF8},     // SCSU
    {"\xFB\xEE", 2, TextEncoding::UTF8},         // BOCU-1
    {"+/v", 2, TextEncoding::UTF8},              // UTF-7; without the "v" it is ordinary text
};

String decodeUTF32(std::string_view bytes) {
    // Copied, as the bytes need not be aligned.
    std::vector<CodePoint> units(bytes.size() / sizeof(CodePoint));
    if (units.empty())
        return {};
    std::memcpy(units.data(), bytes.data(), units.size() * sizeof(CodePoint));
    return String::toUTF16(String::fromUTF32Data(units.data(), toByteCount(units.size())));
}

String decode(std::string_view bytes, TextEncoding encoding) {
    if (bytes.empty())
        return {};
    const int count = toByteCount(bytes.size());
    switch (encoding) {
    case TextEncoding::Latin1:
        return String::fromLatin1(bytes.data(), count);
    case TextEncoding::UTF8:
        return String::fromUTF8Data(bytes.data(), count);
    case TextEncoding::UTF16:
        return String::fromUTF16Data(bytes.data(), count);
    case TextEncoding::UTF32:
        return decodeUTF32(bytes);
    default:
        return String::fromCPBuffer(bytes.data(), count);
    }
}

String decodeBigEndian(std::string bytes, TextEncoding encoding) {
    const int unitSize = encoding == TextEncoding::UTF32 ? sizeof(char32_t) : sizeof(char16_t);
    for (auto unit = bytes.begin(); bytes.end() - unit >= unitSize; unit += unitSize)
        std::reverse(unit, unit + unitSize);
    return decode(bytes, encoding);
}

} // namespace

String decodeTextFile(std::string_view bytes, TextEncoding encoding) {
    for (const ByteOrderMark& mark : kMarks) {
        if (bytes.starts_with(mark.signature)) {
            bytes.remove_prefix(mark.length);
            return mark.bigEndian ? decodeBigEndian(std::string(bytes), mark.encoding) : decode(bytes, mark.encoding);
        }
    }
    return decode(bytes, encoding);
}

} // namespace tavo
