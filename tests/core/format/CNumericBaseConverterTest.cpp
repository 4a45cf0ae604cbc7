/*
 * Checks how numbers are written with an alphabet whose length is the base, and how a digit's
 * value is looked up in it.
 */
#include "core/text/CNumericBaseConverter.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

constexpr const char* kBase36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// In the alphabet "AB" the value 2 is binary 10 and so reads "BA". Zero is written as '0' whatever
// the alphabet.
TEST(CNumericBaseConverter, WritesTheMostSignificantDigitFirst) {
    const struct {
        const char* alphabet;
        uint64_t value;
        const char* text;
    } cases[] = {{kBase36, 35, "Z"},
                 {kBase36, 36, "10"},
                 {kBase36, UINT64_MAX, "3W5E11264SGSF"},
                 {"AB", 0, "0"},
                 {"AB", 2, "BA"}};
    for (const auto& [alphabet, value, text] : cases)
        EXPECT_EQ(CNumericBaseConverter(alphabet).toString(value).toStdString(), text);
}

TEST(CNumericBaseConverter, KnowsOnlyTheDigitsOfItsAlphabet) {
    const CNumericBaseConverter converter(kBase36);
    EXPECT_EQ(converter.getDigitValue('A'), 10);
    // Of a repeated digit the first position counts.
    EXPECT_EQ(CNumericBaseConverter("ABB").getDigitValue('B'), 1);
    EXPECT_THAT(
        [&] { converter.getDigitValue('x'); },
        throwsError<CInvalidArgError>(testing::HasSubstr("Character 'x' unsupported or not value of base '36'")));
    // The null character ends the alphabet string but is not one of its digits.
    EXPECT_THROW(converter.getDigitValue('\0'), CInvalidArgError);
}

TEST(CNumericBaseConverter, NeedsTwoDigits) {
    EXPECT_THROW(CNumericBaseConverter(""), CInvalidArgError);
    EXPECT_THROW(CNumericBaseConverter("0"), CInvalidArgError);
}

} // namespace
} // namespace tavo
