/*
 * Runs five encodings through the one interface they share: Latin-1, UTF-8, UTF-16, UTF-32 and the
 * code page of the system. The helpers encode and decode turn whole texts into bytes and back, and
 * the tests then compare the results with Windows or with fixed bytes. Positions are byte offsets
 * throughout, and -1 stands for a character that was not found. The later tests turn to broken,
 * cut-off and out-of-range input, where the single-character calls and the batch calls have to
 * agree.
 */
#include <windows.h>

#include <climits>
#include <string>
#include <vector>

#include "core/text/CharEncodings.h"
#include "tests/support/GuardedBuffer.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using namespace std::string_literals;
using CodePoints = std::vector<CodePoint>;
using testing::ElementsAre;

const ICharEncoding& latin1() {
    return *getLatin1CharEncoding();
}
const ICharEncoding& utf8() {
    return *getUTF8CharEncoding();
}
const ICharEncoding& utf16() {
    return *getUTF16CharEncoding();
}
const ICharEncoding& utf32() {
    return *getUTF32CharEncoding();
}
const ICharEncoding& codePage() {
    return *getCPCharEncoding();
}

// Takes the units as they lie in memory, so on Windows u"a" becomes the bytes 61 00.
template <class Unit>
std::string bytesOf(const std::basic_string<Unit>& units) {
    return {reinterpret_cast<const char*>(units.data()), units.size() * sizeof(Unit)};
}

// encodeChar returns the offset behind what it wrote, or the same offset when it wrote nothing. A
// character that cannot be encoded therefore drops out, and the next one takes its place. The
// buffer has the maximum size for each character, so room never runs out here.
std::string encode(const ICharEncoding& encoding, const CodePoints& text) {
    std::string bytes(text.size() * encoding.getMaxBytesPerChar(), '\0');
    int offset = 0;
    for (const CodePoint codePoint : text)
        offset = encoding.encodeChar(codePoint, bytes.data(), bytes.size(), offset);
    return bytes.substr(0, offset);
}

// Going backward starts at the end and delivers the last character first, so the result is turned
// round and both directions can be compared with the same text. No character takes less than one
// byte, so the array is large enough for any input.
CodePoints decode(const ICharEncoding& encoding, const std::string& bytes, bool backward = false) {
    CodePoints text(bytes.size() + 1);
    int count = 0;
    if (backward)
        encoding.decodeBackward(text.data(), text.size(), &count, bytes.data(), bytes.size(), bytes.size(), nullptr);
    else
        encoding.decodeForward(text.data(), text.size(), &count, bytes.data(), bytes.size(), 0, nullptr);
    text.resize(count);
    return backward ? CodePoints(text.rbegin(), text.rend()) : text;
}

TEST(CharEncodings, IdentifyThemselvesAndFindTheirTerminator) {
    const struct {
        const ICharEncoding& encoding;
        std::string id, name;
        int maxBytes, terminatedLength;
    } cases[] = {{latin1(), "LAT1", "Latin-1", 1, 1},
                 {utf8(), "UTF8", "UTF-8", 4, 1},
                 {utf16(), "UF16", "UTF-16", 4, 4},
                 {utf32(), "UF32", "UTF-32", 4, 8},
                 {codePage(), "CDPG", "CodePage", 1, 1}};
    for (const auto& [encoding, id, name, maxBytes, terminatedLength] : cases) {
        const int32_t actualId = encoding.getId();
        // The id is four characters packed into an integer with the first in the lowest byte, so
        // its memory reads as the text.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&actualId), sizeof actualId), id);
        EXPECT_EQ(encoding.getName(), name);
        EXPECT_EQ(encoding.getMaxBytesPerChar(), maxBytes) << name;
        // Only a whole zero unit at an aligned offset ends the text. UTF-16 passes over the zero
        // pair at offset 1 and stops at 4, and UTF-32 finds its first four zeros at 8, though a
        // run of zeros begins at 7.
        EXPECT_EQ(encoding.getNullTerminatedLength("x\0\0x\0\0x\0\0\0\0\0"), terminatedLength) << name;
    }
}

TEST(CharEncodings, AgreeWithWindowsOnEveryCharacter) {
    CodePoints all;
    for (CodePoint codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        // Surrogates are left out because MB_ERR_INVALID_CHARS would make the whole conversion
        // fail on them.
        if (!isSurrogate(codePoint))
            all.push_back(codePoint);
    }
    const std::string narrow = encode(utf8(), all);
    // A character never has more UTF-16 units than UTF-8 bytes, so the byte count is enough room.
    // If the conversion fails it returns 0, and the comparison below then fails on an empty text.
    std::wstring wide(narrow.size(), L'\0');
    wide.resize(
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, narrow.data(), narrow.size(), wide.data(), wide.size()));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing more than a million characters.
    EXPECT_TRUE(bytesOf(wide) == encode(utf16(), all));

    for (const ICharEncoding* encoding : {&utf8(), &utf16(), &utf32()}) {
        const std::string bytes = encode(*encoding, all);
        EXPECT_TRUE(decode(*encoding, bytes) == all) << encoding->getName();
        EXPECT_TRUE(decode(*encoding, bytes, true) == all) << encoding->getName();
    }
}

TEST(CharEncodings, EncodeOnlyWhatTheyCanHoldAndHaveRoomFor) {
    // The code page rows below hold only for Windows-1252, where 0xE9 is the same letter as in
    // Unicode and 0x416 has no byte.
    ASSERT_EQ(GetACP(), 1252u);
    // The encodings differ in what they refuse. Latin-1 writes a question mark for what it lacks,
    // while the code page writes nothing. UTF-8 encodes a lone surrogate that UTF-16 rejects, and
    // UTF-32 takes any 32-bit value. 0x10041 must not be cut to 0x41 and come out as 'A'.
    const struct {
        const ICharEncoding& encoding;
        CodePoint codePoint;
        std::string bytes;
    } cases[] = {
        {latin1(), 0xFF, "\xFF"},
        {latin1(), 0x100, "?"},
        {utf8(), 0x20AC, "\xE2\x82\xAC"},
        {utf8(), 0xD800, "\xED\xA0\x80"},
        {utf8(), 0x110000, ""},
        {utf16(), 0x1F600, bytesOf(u"\U0001F600"s)},
        {utf16(), 0xDFFF, ""},
        {utf16(), 0x110000, ""},
        {utf32(), 0xFEDCBA98, "\x98\xBA\xDC\xFE"},
        {codePage(), 0, "\0"s},
        {codePage(), 0xE9, "\xE9"},
        {codePage(), 0x416, ""},
        {codePage(), 0x10041, ""},
        {codePage(), 0x80, ""}, // Its byte would read back as the euro sign.
    };
    for (const auto& [encoding, codePoint, bytes] : cases) {
        SCOPED_TRACE(testing::Message() << encoding.getName() << ' ' << std::hex << codePoint);
        const int size = bytes.size();
        EXPECT_EQ(encoding.getEncodedSize(codePoint), size);
        EXPECT_EQ(encode(encoding, {codePoint}), bytes);
        // The buffer has one byte more than the character needs. From offset 1 it just fits and
        // the call returns size + 1; from offset 2 a byte is lacking, and the offset comes back
        // unchanged. A character without an encoding has size 0 and leaves both offsets as they
        // were.
        const GuardedBuffer buffer(size + 1);
        EXPECT_EQ(encoding.encodeChar(codePoint, buffer.data(), size + 1, 1), size + 1);
        EXPECT_EQ(encoding.encodeChar(codePoint, buffer.data(), size + 1, 2), 2);
    }
}

TEST(CharEncodings, SkipInvalidUnitsAlikeInEveryOperation) {
    // The UTF-8 rows are a lone continuation byte, a byte that occurs nowhere in UTF-8, a sequence
    // cut short, overlong forms, and a value just above 0x10FFFF. The UTF-16 rows are surrogates
    // without their partner or in the wrong order.
    const struct {
        const ICharEncoding& encoding;
        std::string invalid;
    } cases[] = {
        {utf8(), "\x80"},       {utf8(), "\xFF"},         {utf8(), "\xE2\x82"},           {utf8(), "\xC0\x80"},
        {utf8(), "\xC1\xBF"},   {utf8(), "\xE0\x9F\xBF"}, {utf8(), "\xF0\x8F\xBF\xBF"},   {utf8(), "\xF4\x90\x80\x80"},
        {utf16(), "\x00\xD8"s}, {utf16(), "\x00\xDC"s},   {utf16(), "\x00\xDC\x00\xD8"s},
    };
    for (const auto& [encoding, invalid] : cases) {
        SCOPED_TRACE(testing::PrintToString(invalid));
        // U+1F600 takes four bytes in both encodings. For the invalid byte 80 the head is thus 5
        // bytes long: the lenient decodeChar skips the first byte and returns 5, while the strict
        // call stops there with -1.
        const std::string head = invalid + encode(encoding, {0x1F600});
        const std::string bytes = head + invalid + encode(encoding, {'A'}) + invalid;
        const int length = bytes.size();
        CodePoint codePoint;
        EXPECT_THAT(decode(encoding, bytes), ElementsAre(0x1F600, 'A'));
        EXPECT_THAT(decode(encoding, bytes, true), ElementsAre(0x1F600, 'A'));
        EXPECT_EQ(encoding.countChars(bytes.data(), length, 0), 2);
        EXPECT_EQ(encoding.decodeCharStrict(&codePoint, bytes.data(), length, 0), -1);
        EXPECT_EQ(encoding.decodeChar(&codePoint, bytes.data(), length, 0), std::ssize(head));
        EXPECT_EQ(encoding.getCharSize(bytes.data(), length, 0), -1);
        EXPECT_EQ(encoding.getCharSize(bytes.data(), length, invalid.size()), 4);
        EXPECT_EQ(encoding.findNextCharStart(bytes.data(), length, 0), std::ssize(invalid));
        EXPECT_EQ(encoding.getByteCountForChars(bytes.data(), length, 1), std::ssize(head));
        // The text holds only two characters, so there is no byte count for three.
        EXPECT_EQ(encoding.getByteCountForChars(bytes.data(), length, 3), -1);
    }
}

TEST(CharEncodings, DropAnIncompleteLastUnitInBothDirections) {
    for (const ICharEncoding* encoding : {&utf16(), &utf32()}) {
        // The added byte is less than one unit. Decoding backward has to drop it first, or it
        // would read every unit shifted by a byte.
        const std::string bytes = encode(*encoding, {'a', 'b'}) + 'c';
        EXPECT_THAT(decode(*encoding, bytes), ElementsAre('a', 'b'));
        EXPECT_THAT(decode(*encoding, bytes, true), ElementsAre('a', 'b'));
        EXPECT_EQ(encoding->countChars(bytes.data(), bytes.size(), 0), 2);
        // At two or four bytes each, this many characters exceed what an int can hold, and a
        // wrapped product must not pass for a length that fits.
        EXPECT_EQ(encoding->getByteCountForChars(bytes.data(), bytes.size(), 0x40000000), -1);
    }
}

TEST(CharEncodings, StepBackOverBrokenText) {
    // The last three columns say where each call finds the start of the character before the
    // offset. In "a\xC3\xA9" from offset 2, a lead byte without its continuation lies just before:
    // the strict call fails, and the lenient one goes on to the 'a' at 0. In the UTF-16 pair,
    // offset 4 lies between the two halves, and all three calls go back to the start of the pair
    // at 2.
    const struct {
        const ICharEncoding& encoding;
        std::string bytes;
        int offset, previousStart, strict, lenient;
    } cases[] = {
        {utf8(), "a\xC3\xA9", 3, 1, 1, 1},
        {utf8(), "a\xC3\xA9", 2, 0, -1, 0},
        {utf8(), "a\xC3\xA9\x80", 4, 1, -1, 1},
        {utf8(), "ab\x80\x80", 4, 1, 1, 1},
        {utf8(), "\x80\x80", 2, -1, -1, -1},
        {utf16(), bytesOf(u"a\xD83D\xDE00"s), 6, 2, 2, 2},
        {utf16(), bytesOf(u"a\xD83D\xDE00"s), 4, 2, 2, 2},
        {utf16(), bytesOf(u"a\xD83D"s), 4, 2, 2, 0},
        {utf16(), bytesOf(u"a\xDE00"s), 4, 0, -1, 0},
        {utf32(), bytesOf(U"ab"s), 8, 4, 4, 4},
        {latin1(), "ab", 0, -1, -1, -1},
    };
    for (const auto& [encoding, bytes, offset, previousStart, strict, lenient] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes) + " from " + std::to_string(offset));
        CodePoint codePoint;
        EXPECT_EQ(encoding.findPreviousCharStart(bytes.data(), bytes.size(), offset), previousStart);
        EXPECT_EQ(encoding.decodeCharBackwardStrict(&codePoint, bytes.data(), bytes.size(), offset), strict);
        EXPECT_EQ(encoding.decodeCharBackward(&codePoint, bytes.data(), bytes.size(), offset), lenient);
    }
}

TEST(CharEncodings, BatchesReportWhereEachStepBeganOrArrived) {
    const std::string bytes = "a\xFF\xC3\xA9z";
    CodePoint text[4];
    int count = 7;
    std::vector<int> offsets(4, -1);
    // With no room for characters the call stays at its offset and writes no offsets, but it still
    // resets the count.
    EXPECT_EQ(utf8().decodeForward(text, 0, &count, bytes.data(), 5, 1, offsets.data()), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(utf8().decodeBackward(text, 2, &count, bytes.data(), 5, 5, offsets.data()), 2);
    // Backward, an entry is the offset at which the step arrived: 'z' starts at 4 and the two-byte
    // character at 2. The unused entries stay -1.
    EXPECT_THAT(offsets, ElementsAre(4, 2, -1, -1));
    EXPECT_EQ(utf8().decodeForward(text, 4, &count, bytes.data(), 5, 0, offsets.data()), 5);
    EXPECT_EQ(count, 3);
    // Forward, an entry is the offset at which the step began. The second is 1 and not 2, because
    // that step first skips the invalid byte at 1. The fourth step begins at the end, 5, and finds
    // nothing, so its entry is written though the count is 3.
    EXPECT_THAT(offsets, ElementsAre(0, 1, 4, 5));
}

TEST(CharEncodings, StayInsideTheBufferAtAnyOffset) {
    // A low surrogate comes first, and both a high one and a UTF-8 sequence are cut off by the end.
    const std::string bytes = "\x80\xDC\x61\x62\xF0\xD8";
    const int length = bytes.size();
    for (const auto guard : {GuardedBuffer::Guard::Before, GuardedBuffer::Guard::Behind}) {
        const GuardedBuffer buffer(bytes.data(), length, guard);
        for (const ICharEncoding* encoding : {&latin1(), &utf8(), &utf16(), &utf32(), &codePage()}) {
            // The offsets include negative ones, odd ones inside a unit, ones behind the end, and
            // the limits of int, where adding a unit's size would overflow.
            for (const int offset : {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, INT_MAX}) {
                CodePoint codePoint;
                EXPECT_LE(encoding->decodeChar(&codePoint, buffer.data(), length, offset), length);
                EXPECT_LE(encoding->decodeCharStrict(&codePoint, buffer.data(), length, offset), length);
                EXPECT_LE(encoding->countChars(buffer.data(), length, offset), length);
                // The code page throws on every backward call, as a later test shows.
                if (!encoding->canDecodeBackward())
                    continue;
                // A start lies before the end of the text, so here the result must be less than
                // the length and not equal to it.
                EXPECT_LT(encoding->findPreviousCharStart(buffer.data(), length, offset), length);
                EXPECT_LT(encoding->decodeCharBackward(&codePoint, buffer.data(), length, offset), length);
                EXPECT_LT(encoding->decodeCharBackwardStrict(&codePoint, buffer.data(), length, offset), length);
            }
        }
    }
}

TEST(CharEncodings, TheCodePageReadsAsWindowsDoesAndOnlyForwards) {
    // Byte 0x80 is the euro sign in Windows-1252, but Latin-1 gives each byte its own number.
    EXPECT_THAT(decode(codePage(), "a\x80\xE9"), ElementsAre('a', 0x20AC, 0xE9));
    EXPECT_THAT(decode(latin1(), "a\x80\xE9"), ElementsAre('a', 0x80, 0xE9));
    CodePoint codePoint;
    EXPECT_THROW(codePage().findPreviousCharStart("a", 1, 1), CMethodNotImplementedError);
    EXPECT_THROW(codePage().decodeCharBackwardStrict(&codePoint, "a", 1, 1), CMethodNotImplementedError);
    EXPECT_THROW(codePage().decodeCharBackward(&codePoint, "a", 1, 1), CMethodNotImplementedError);
    EXPECT_THROW(decode(codePage(), "a", true), CMethodNotImplementedError);
}

TEST(CharEncodings, ALeadByteAnnouncesItsSequence) {
    // The length comes from the lead byte alone. 0xC0 announces two bytes although no valid
    // sequence begins with it, so a decoder has to check the rest itself.
    for (const auto& [lead, length] :
         {std::pair{0x7F, 1}, {0x80, -1}, {0xBF, -1}, {0xC0, 2}, {0xEF, 3}, {0xF7, 4}, {0xF8, -1}})
        EXPECT_EQ(utf8SequenceLength(lead), length) << lead;
}

} // namespace
} // namespace tavo
