/*
 * Tests how the bytes of a text file become a string: a mark at the start decides the encoding,
 * and without one the caller's choice applies. The cases go through one helper, which also
 * requires that the result is not null, even for no bytes.
 */
#include "data/stream/TextDecoding.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using namespace std::string_view_literals;
using enum TextEncoding;

void expectText(std::string_view bytes, TextEncoding encoding, std::wstring_view expected) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const String text = decodeTextFile(bytes, encoding);
    EXPECT_FALSE(text.isNull());
    EXPECT_EQ(text.toWide(), expected);
}

TEST(TextDecoding, AMarkIsDroppedAndOverrulesTheCaller) {
    // The sv suffix keeps zero bytes, at which a plain literal would end. After FF FE, the bytes
    // 3D D8 00 DE read as D83D DE00, the pair for U+1F600. The mark FF FE 00 00 begins with that
    // shorter one, so the longer must be tried first.
    const std::pair<std::string_view, std::wstring_view> cases[] = {
        {"\xEF\xBB\xBF\xC3\xA9\xFFz", L"\u00E9z"},
        {"\xFF\xFE\0\x4E\x3D\xD8\0\xDE"sv, L"\u4E00\U0001F600"},
        {"\xFE\xFF\0A\xD8\x3D\xDE\0"sv, L"A\U0001F600"},
        {"\xFF\xFE\0\0A\0\0\0B\0\0\0"sv, L"AB"},
        {"\0\0\xFE\xFF\0\0\0A\0\x01\xF6\0"sv, L"A\U0001F600"},
        // Cut off within a character.
        {"\xFE\xFF\0Az"sv, L"A"},
        {"\0\0\xFE\xFF\0\0\0A\0\0z"sv, L"A"},
        {"\xFF\xFE\0"sv, L""},
        {"\xFF\xFE\0\0z"sv, L""},
        {"\xFF\xFE", L""},
        // Encodings that are only recognised.
        {"\xDD\x73\x66\x73\xC3\xA9", L"\u00E9"},
        {"\x84\x31\x95\x33\xC3\xA9", L"\u00E9"},
        {"\xF7\x64\x4C\xC3\xA9", L"\u00E9"},
        {"\x0E\xFE\xFF\xC3\xA9", L"\u00E9"},
        {"\xFB\xEE\xC3\xA9", L"\u00E9"},
        {"+/v8\xC3\xA9", L"v8\u00E9"},
    };
    for (const auto& [bytes, text] : cases)
        expectText(bytes, Latin1, text);
}

TEST(TextDecoding, TextThatOnlyBeginsLikeAMarkIsKeptWhole) {
    expectText("+/- 3", Latin1, L"+/- 3");
    expectText("+/", Latin1, L"+/");
    expectText("\xEF\xBB", Latin1, L"\u00EF\u00BB");
    // One byte off the mark DD 73 66 73, since t is 74.
    expectText("\xDDsft", Latin1, L"\u00DDsft");
}

TEST(TextDecoding, WithoutAMarkTheCallerDecides) {
    // Expects a code page in which 80 is the euro sign, as in Windows-1252.
    expectText("\x80z", CodePage, L"\u20ACz");
    expectText("\x80z", TextEncoding{9}, L"\u20ACz");
    expectText("\x80z", Latin1, L"\x80z");
    expectText("\xE2\x82\xAC", UTF8, L"\u20AC");
    // Without a mark, the low byte comes first: AC 20 is U+20AC.
    expectText("\xAC\x20", UTF16, L"\u20AC");
    expectText("\0\xF6\x01\0"sv, UTF32, L"\U0001F600");
    for (TextEncoding encoding : {CodePage, Latin1, UTF8, UTF16, UTF32})
        expectText({}, encoding, L"");
}

} // namespace
} // namespace tavo
