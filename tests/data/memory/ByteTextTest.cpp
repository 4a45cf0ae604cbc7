/*
 * Checks hex and Base64 conversion both ways, for good text, malformed text and impossible sizes.
 * The helpers `encoded` and `decoded` hand over an explicit length, so a zero byte counts as data,
 * and give back a std::string to compare.
 */
#include "data/memory/ByteText.h"
#include "tests/support/GuardedBuffer.h"
#include "tests/support/Matchers.h"
#include "tests/support/MemoryBlocks.h"

namespace tavo {
namespace {

using namespace std::string_literals;

std::string encoded(String (*encode)(const uint8_t*, int), std::string_view bytes) {
    const GuardedBuffer buffer(bytes.data(), bytes.size());
    const String text = encode(buffer.data(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(text.isNull());
    return text.toStdString();
}

std::string decoded(std::string_view text, IMemoryManager* manager = nullptr) {
    const GuardedBuffer buffer(text.data(), text.size());
    return contentOf(decodeBase64(reinterpret_cast<char*>(buffer.data()), static_cast<int>(text.size()), manager));
}

TEST(Hex, IsWrittenInLowerCaseAndReadInEither) {
    EXPECT_EQ(encoded(bytesToHex, "\x00\x0A\x9C\xFF"s), "000a9cff");
    EXPECT_EQ(encoded(bytesToHex, ""), "");

    // Three pairs go in from offset 2 and the block then ends behind them, at 2 + 3 = 5 bytes. The
    // seventh character has no partner and is ignored, although z is no digit.
    const P<IMemoryBlock> block = blockOf("0123456789");
    hexToBytes(L"0aFf9Az", block.get(), 2);
    EXPECT_EQ(contentOf(block), "01\x0A\xFF\x9A");
}

TEST(Hex, StopsAtTheFirstCharacterThatIsNoDigit) {
    // The bad characters include neighbours of the digit ranges, such as / before 0 and : after 9.
    // U+0141 has the low byte of A, so it would pass if characters were cut to eight bits.
    for (const String hex : {L"41g0", L"410G", L"41/0", L"41:0", L"41@0", L"41`0", L"410\u0141"}) {
        const P<IMemoryBlock> block = blockOf("..");
        EXPECT_THAT([&] { hexToBytes(hex, block.get(), 0); }, throwsError<CParseError>("Error parsing hex data."));
        EXPECT_EQ(contentOf(block), "A.");
    }
}

TEST(Base64, AgreesWithRFC4648) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\x14\xFB\x9C\x03\xD9\x7E", "FPucA9l+"},
        {"\xFF\xFF\xFF\x00"s, "////AA=="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(encoded(encodeBase64, bytes), text);
        EXPECT_EQ(decoded(text), bytes);
    }
}

TEST(Base64, DecodesMalformedTextWithoutAnError) {
    // An incomplete last group is dropped. Zg==Zm9v gives 4 bytes: the six that eight characters
    // can hold, less one for each of the two padding signs.
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9vYm", "foo"},        {"Zm9", ""},      {"Zg==Zm9v", "f\0\0f"s},
        {"!!!!", "\xFF\xFF\xBF"}, {"====", "\xFF"}, {"AA\0\x80"s, "\x00\x0F\xBF"s},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(decoded(text), bytes) << text;
}

TEST(Base64, DecodesIntoABlockOfTheManagerWithoutShowingItsOldBytes) {
    const P<IMemoryManager> manager = newDefaultMemoryManager();
    // The block returns to the pool at once, full of x, which would show in the next result where
    // padding leaves a gap.
    manager->getMemoryBlock(6)->fill('x');
    EXPECT_EQ(decoded("Zg==Zm9v", manager.get()), "f\0\0f"s);
    manager->purge();
    EXPECT_EQ(decoded("Zm9v", manager.get()), "foo");
    EXPECT_EQ(manager->getCachedBytes(), 2u);
}

TEST(ByteText, RefusesImpossibleSizesBeforeItTouchesAByte) {
    const P<IMemoryBlock> block = makeMemoryBlock(0);
    // The null sources below show that sizes are checked before bytes are read. INT32_MAX is a
    // valid int, but two more bytes behind it, or two hex digits per byte, are too many.
    EXPECT_THROW(hexToBytes("0000", block.get(), -1), CInvalidArgError);
    EXPECT_THROW(bytesToHex(nullptr, -1), CInvalidArgError);
    EXPECT_THROW(encodeBase64(nullptr, -1), CInvalidArgError);
    EXPECT_THROW(decodeBase64(nullptr, -1), CInvalidArgError);
    EXPECT_THROW(hexToBytes("0000", block.get(), INT32_MAX), COutOfmemoryException);
    EXPECT_THROW(bytesToHex(nullptr, INT32_MAX), COutOfmemoryException);
    EXPECT_THROW(encodeBase64(nullptr, INT32_MAX), COutOfmemoryException);
}

} // namespace
} // namespace tavo
