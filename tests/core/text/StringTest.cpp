/*
 * Checks by fixed examples how strings treat null, borrowed and adopted memory, conversion,
 * positions outside the text, invalid units, refused arguments and very long texts. Several tests
 * run the same expectations over different encodings, and bytesOf() shows the stored bytes. The
 * last test depends on the code page of the process.
 */
#include <windows.h>

#include <cstring>

#include "core/text/CharEncodings.h"
#include "core/text/StringClasses.h"
#include "tests/support/GuardedBuffer.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using Position = IString::Position;
using Id = ICharEncoding;
using namespace std::string_view_literals;

std::string_view bytesOf(const String& text) {
    return {static_cast<const char*>(text->getData()), static_cast<size_t>(text->getByteLength())};
}

String repeat(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return String::fromUTF8(result);
}

TEST(String, NullPointersGiveTheNullStringOfTheirForm) {
    // The type of the pointer picks the encoding: a null `const char*` gives UTF-8, a null `char*`
    // the code page.
    const std::pair<String, int32_t> cases[] = {
        {nullString, Id::kUTF8},
        {P<IString>(), Id::kUTF8},
        {static_cast<const char*>(nullptr), Id::kUTF8},
        {static_cast<char*>(nullptr), Id::kCodePage},
        {static_cast<const wchar_t*>(nullptr), Id::kUTF16},
        {static_cast<wchar_t*>(nullptr), Id::kUTF16},
        {static_cast<CodePoint*>(nullptr), Id::kUTF32},
        {String::fromLatin1(nullptr), Id::kLatin1},
        {String::toCP(nullString), Id::kCodePage},
        {getNullUTF16String(), Id::kUTF16},
    };
    for (const auto& [text, encoding] : cases) {
        EXPECT_TRUE(text.isNull() && text->isNullTerminated());
        EXPECT_EQ(text->getEncodingId(), encoding);
        EXPECT_EQ(text, String());
        EXPECT_FALSE((text + "").isNull());
    }
    for (const String& empty : {String(), String::fromUTF8Data(nullptr, 3), String::fromUTF16Data(nullptr, 4)})
        EXPECT_TRUE(empty.isEmpty() && !empty.isNull());
}

TEST(String, RefersToLiteralsAndCopiesTheRest) {
    wchar_t buffer[] = L"a\U0001F600b";
    // A `const wchar_t*` is taken as a literal and referred to, while the plain array is copied.
    // Of `copy` and `part`, only `part` sees the change to `buffer[0]`; its three units cover 'a'
    // and the surrogate pair.
    EXPECT_EQ(String(static_cast<const wchar_t*>(buffer))->getData(), buffer);
    const String copy(buffer);
    const String part = String::referenceWChar(buffer, 3);
    buffer[0] = L'x';
    EXPECT_EQ(copy, String(L"a\U0001F600b"));
    EXPECT_EQ(part, String(L"x\U0001F600"));
    EXPECT_FALSE(part->isNullTerminated());
    EXPECT_EQ(String::adoptCP(_strdup("own")) + String::adoptWChar(_wcsdup(L"ed")), String("owned"));
}

TEST(String, Converts) {
    const String text(L"é€\U0001F600");
    // Text that is already terminated UTF-16 comes back as the same object. The slice on the next
    // line has to gain a terminator, which EXPECT_STREQ needs to stop.
    EXPECT_EQ(String::toUTF16(text).get(), text.get());
    EXPECT_STREQ(static_cast<const wchar_t*>(String::toUTF16(text.substring(1, 2))->getData()), L"€");
    EXPECT_EQ(bytesOf(String::toLatin1(text)), "\xE9??");
    EXPECT_EQ(bytesOf(String::toUTF8(text)), "é€\U0001F600");
    // ED A0 80 would be the surrogate U+D800, which UTF-8 does not allow, so 'a' alone is left.
    EXPECT_EQ(String::toUTF16(String::fromUTF8("a\xED\xA0\x80")).getLength(), 1);
    EXPECT_EQ(String::fromUTF8("é\0b"sv).toWide(), L"é\0b"sv);
    EXPECT_EQ(String::fromWide(L"é\0b"sv).toStdString(), "é\0b"sv);
    EXPECT_EQ(bytesOf(String::fromUTF8Data("a\0b", 3)), "a\0"sv);

    const GuardedBuffer odd("a\0b\0c", 5);
    EXPECT_EQ(bytesOf(String::fromUTF16Data(odd.data(), 5)), "a\0b\0"sv);
}

TEST(String, PositionsCountTheBytesOfTheirEncoding) {
    CodePoint codePoints[] = {'a', 0x1F600, 'b', 0};
    const String text(codePoints);
    // The emoji takes 4 bytes in each encoding, and 'a' takes 1, 2 or 4, hence the offsets 5, 6
    // and 8.
    EXPECT_EQ(String::toUTF8(text)->findChar('b'), (Position{2, 5}));
    EXPECT_EQ(String::toUTF16(text)->findChar('b'), (Position{2, 6}));
    EXPECT_EQ(text->findChar('b'), (Position{2, 8}));
}

TEST(String, NoPositionLeavesTheBuffer) {
    // Each entry reads as "abc" with, at most, a broken unit at one end: a cut sequence, a stray
    // continuation byte, half a surrogate pair or an odd byte.
    const std::pair<std::string_view, P<ICharEncoding>> texts[] = {
        {"abc", getLatin1CharEncoding()},
        {"abc", getCPCharEncoding()},
        {"abc\xE2\x82", getUTF8CharEncoding()},
        {"\x82"
         "abc",
         getUTF8CharEncoding()},
        {"a\0b\0c\0\x00\xD8"sv, getUTF16CharEncoding()},
        {"a\0b\0c\0d"sv, getUTF16CharEncoding()},
        {"a\0\0\0b\0\0\0c\0\0\0d"sv, getUTF32CharEncoding()},
    };
    const Position outside[] = {IString::kEnd, {4, -1}, {1, 99}, {99, 1}, {-5, 0}, {1, -5}, {INT32_MAX, INT32_MAX}};
    for (const auto guard : {GuardedBuffer::Guard::Behind, GuardedBuffer::Guard::Before}) {
        for (const auto& [bytes, encoding] : texts) {
            SCOPED_TRACE(testing::PrintToString(bytes));
            const GuardedBuffer buffer(bytes.data(), bytes.size(), guard);
            // Reference mode keeps the string on the guarded bytes themselves; with a copy, the
            // guard would not be put to the test.
            const String s(createObject<CString>(buffer.data(), static_cast<int>(bytes.size()), kWholeText, false,
                                                 encoding.get(), StorageMode::Reference));
            EXPECT_EQ(s->findCharFromIndex('a', 4), IString::kNotFound);
            EXPECT_EQ(s.substring(0, 10), String("abc"));
            EXPECT_EQ(String(s->replaceRangeLatin1FromIndex(-1, 1, "X")), String("abcX"));
            // 1 + INT32_MAX does not fit in an int, so the range has to be clamped without forming
            // that sum.
            EXPECT_EQ(String(s->replaceRangeLatin1FromIndex(1, INT32_MAX, "X")), String("aX"));
            EXPECT_EQ(s.trim('a').trim('c'), String("b"));
            for (Position position : outside) {
                EXPECT_EQ(s->getCharAtUnchecked(position), 0u);
                EXPECT_EQ(s->compareLatin1("", position), 0);
                EXPECT_EQ(s->findLatin1("c", position), IString::kNotFound);
                EXPECT_EQ(s->findLastLatin1("ab", position).charIndex, 0);
                EXPECT_EQ(s->movePosition(position, 1).byteOffset, -1);
                EXPECT_EQ(s.substring(position, IString::kBegin), String());
                EXPECT_EQ(String(s->replaceRangeLatin1(position, 2, "X")), String("abcX"));
                EXPECT_EQ(String(s->nextTokenChar(position, 'b')), String());
            }
        }
    }
}

TEST(String, InvalidUnitsAreSkippedAndNeverJoined) {
    const String cut = String::fromUTF8("a\xE2\x82");
    // E2 82 AC is '€'; its parts stay invalid when they meet, instead of becoming a character that
    // neither string had.
    EXPECT_EQ(cut + String::fromUTF8("\xAC"), String("a"));
    EXPECT_EQ(String::fromUTF8("\xE2\x82-\xAC").replace("-", "").toWide(), L"");

    // 0x110000 is one past the last code point. Appended, it is skipped, and as a replacement it
    // deletes the character.
    CodePoint beyondUnicode[] = {'b', 0x110000, 'c', 0};
    for (const String& text : {String("a"), String(L"a"), String::fromUTF8("a")}) {
        EXPECT_EQ(bytesOf(text + String(beyondUnicode)), "abc");
        EXPECT_EQ(bytesOf(text->replaceChar('a', 0x110000)), "");
    }
}

TEST(String, RejectsWhatItCannotDo) {
    const String text("abc");
    Position end = IString::kEnd;
    EXPECT_THROW(text->getPreviousChar(end), CMethodNotImplementedError);
    // -1 asks for the whole text, so -2 is the first length or count that is refused.
    EXPECT_THROW(String::fromLatin1("abc", -2), CInvalidArgError);
    EXPECT_THROW(text->compareLatin1("a", IString::kBegin, -2), CInvalidArgError);
    EXPECT_THROW(text->replaceRangeLatin1FromIndex(2, -2, "a"), CInvalidArgError);
    EXPECT_THROW(text->countOfLatin1({"a", -2}), CInvalidArgError);

    // Both sizes are 4 GiB, which is 0 in 32 bits.
    const String large = repeat("a", 1 << 16);
    EXPECT_THROW(large.replace(String("a"), large), COutOfmemoryException);
    // Only one unit exists, so the size must be refused before the text is read.
    const CodePoint unit = 'a';
    EXPECT_THROW(String::fromUTF32Data(&unit, 1 << 30), COutOfmemoryException);
}

TEST(String, SetsAndListsRememberTheirCount) {
    const IString::UTF16Set set{L"\U0001F600b"};
    const char* const items[] = {"x", "b", nullptr};
    const IString::Latin1List list{items};
    EXPECT_EQ(String("abb")->countOfUTF16(set), 2);
    EXPECT_EQ(String("abb")->countAnyLatin1(list), 2);
    // Counts UTF-16 units, not characters: two for the surrogate pair and one for 'b'.
    EXPECT_EQ(set.count, 3);
    EXPECT_EQ(list.count, 2);
    // The explicit count makes NUL a member and leaves 'b' out, so 'a' and NUL match.
    EXPECT_EQ(String::fromUTF8("a\0b"sv)->countOfLatin1({"\0ab", 2}), 2);
}

TEST(String, ComparesWithOtherObjects) {
    EXPECT_EQ(String("a")->compareTo(String(L"b").get()), -1);
    EXPECT_EQ(String("a")->compareTo(String(L"a").get()), 0);
    EXPECT_NE(String("a")->compareTo(getUTF8CharEncoding().get()), 0);
}

// At this size a quadratic loop does not end, and releasing a chain of slices overflows the stack.
TEST(String, LoopsOverLongTextsEnd) {
    constexpr int kTokens = 200'000;
    String text = repeat("é,", kTokens);
    const char* const items[] = {"never", ",", nullptr};
    int tokens = 0;
    for (Position position; text->nextTokenAnyLatin1(position, {items});)
        ++tokens;
    // The text ends in a separator, so one empty token follows the last comma.
    EXPECT_EQ(tokens, kTokens + 1);
    EXPECT_EQ(text->replaceAnyLatin1({items}, "")->getLength(), kTokens);

    int commas = 0;
    for (Position position = text->findLastUTF16(L",é"); position.isFound(); ++commas) {
        // A backward search accepts a match at its start, so without this step the same comma
        // would be found again and the loop would not end.
        text->getPreviousChar(position);
        position = text->findLastUTF16(L",é", position);
    }
    EXPECT_EQ(commas, kTokens - 1);

    for (int i = 1; i < kTokens; ++i)
        text = text.substring(2);
    EXPECT_EQ(text, String(L"é,"));
}

// CTest runs this under code pages 1252 and 1251.
TEST(CodePage, KeepsCharactersWhoseByteMeansAnother) {
    const bool isCyrillic = std::getenv("EXPECT_CODE_PAGE_1251") != nullptr;
    ASSERT_EQ(GetACP(), isCyrillic ? 1251u : 1252u);
    const String text = String("x") + L"é";
    EXPECT_EQ(text.toWide(), L"xé");
    // 'é' is missing from 1251, where its Latin-1 byte 0xE9 means 'й', so the result has to leave
    // the code page.
    EXPECT_EQ(text->getEncodingId(), isCyrillic ? Id::kUTF8 : Id::kCodePage);
    // The first literal is read in the code page, the appended one as Latin-1.
    EXPECT_EQ((String("\xE9") + "\xE9").toWide(), isCyrillic ? L"йé" : L"éé");
    // toCP() drops what the page lacks, whereas toLatin1() puts '?'.
    EXPECT_EQ(bytesOf(String::toCP(L"é\U0001F600")), isCyrillic ? "" : "\xE9");
}

} // namespace
} // namespace tavo
