/*
 * Pins down what percent encoding escapes and how decoding reverses it, down to malformed escapes
 * and embedded zeros. Encoding works on ASCII characters or on UTF-8 bytes depending on the
 * function, and decoding tries UTF-8 before it takes a byte as Latin-1.
 */
#include "data/uri/PercentEncoding.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

TEST(PercentEncoding, EscapesASCIIThatIsNeitherUnreservedNorAllowed) {
    const String text = L"\x01 !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~\x7F\u00E9";
    // The final U+00E9 passes unescaped: this function leaves non-ASCII text to
    // percentEncodeNonASCII.
    EXPECT_EQ(percentEncode(text, L""), String(L"%01%20!%22%23%24%25%26'()*%2B%2C-.%2F09%3A%3B%3C%3D%3E%3F%40AZ"
                                               L"%5B%5C%5D%5E_%60az%7B%7C%7D~%7F\u00E9"));
    EXPECT_EQ(percentDecode(percentEncode(text, L"")), text);
    EXPECT_EQ(percentEncode("/?@", kAllowedInUserInfo), "%2F%3F%40");
    EXPECT_EQ(percentEncode("/?@", kAllowedInPath), "/%3F@");
    EXPECT_EQ(percentEncode("/?@#", kAllowedInQueryOrFragment), "/?@%23");
}

TEST(PercentEncoding, EscapesEachUTF8Byte) {
    // The existing "%41" and the space stay as they are, so text that is already escaped is not
    // escaped twice.
    EXPECT_EQ(percentEncodeNonASCII(L"a %41\u00E9\U0001F600"), "a %41%C3%A9%F0%9F%98%80");
    EXPECT_EQ(percentEncodeChar('A'), "%41");
    EXPECT_EQ(percentEncodeChar(0x20AC), "%E2%82%AC");
}

TEST(PercentEncoding, DecodesUTF8AndFallsBackToLatin1) {
    // Decoding makes a single pass, so "%2541" stops at "%41", and a "%" without two hex digits
    // stays in the text.
    const std::pair<String, String> cases[] = {{"%41%c3%A9%E2%82%AC%F0%9F%98%80", L"A\u00E9\u20AC\U0001F600"},
                                               {"%2541", "%41"},
                                               {"%G1%%41%4", "%G1%A%4"},
                                               {"%E9x%A9%FF", L"\u00E9x\u00A9\u00FF"},
                                               {"%E2%82", L"\xE2\x82"},                // cut short
                                               {"%C0%AF", L"\xC0\xAF"},                // an overlong "/"
                                               {"%ED%A0%80", L"\xED\xA0\x80"},         // a surrogate
                                               {"%F4%90%80%80", L"\xF4\x90\x80\x80"}}; // above U+10FFFF
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(percentDecode(text), expected);
    // Escapes of ASCII stay untouched, down to the case of their digits. The fallback works per
    // sequence, not per text: "%C3%A9" is read as UTF-8 and the lone "%E9" after it as Latin-1.
    EXPECT_EQ(percentDecodeNonASCII("%41%2f%C3%A9%E9"), String(L"%41%2f\u00E9\u00E9"));
}

TEST(PercentEncoding, KeepsAZeroCharacterAndWhatFollowsIt) {
    const String decoded = percentDecode("a%00b");
    EXPECT_EQ(decoded.toWide(), std::wstring(L"a\0b", 3));
    EXPECT_EQ(percentEncode(decoded, L""), "a%00b");
}

} // namespace
} // namespace tavo
