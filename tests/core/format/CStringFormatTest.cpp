/*
 * Feeds format strings and arguments to CStringFormat and compares the text or the error that
 * results. Arguments travel as variants, and Push hands each to the formatter's method for its
 * type, in order, since each one fills the next open field or star. The result may be read only
 * when all fields are filled.
 */
#include <cfloat>
#include <variant>
#include <vector>

#include "core/text/CStringFormat.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using Argument = std::variant<int64_t, uint64_t, double, char32_t, String>;

// Refers to the formatter instead of copying it, because the current field has to carry over from
// one argument to the next.
struct Push {
    void operator()(int64_t value) { formatter.doInt(value, true); }
    void operator()(uint64_t value) { formatter.doInt(value, false); }
    void operator()(double value) { formatter.doDouble(value); }
    void operator()(char32_t value) { formatter.doChar(value); }
    void operator()(const String& value) { formatter << value; }

    CStringFormat& formatter;
};

String format(const char* text, const std::vector<Argument>& arguments) {
    CStringFormat formatter(String::fromUTF8(text));
    for (const Argument& argument : arguments)
        std::visit(Push{formatter}, argument);
    return formatter.getResult();
}

struct Case {
    const char* format;
    std::vector<Argument> arguments;
    std::string expected;
};

void expectResults(const std::vector<Case>& cases) {
    for (const auto& [text, arguments, expected] : cases)
        EXPECT_EQ(format(text, arguments).toStdString(), expected) << text;
}

TEST(CStringFormat, KeepsTheTextAroundItsFields) {
    expectResults({{"", {}, ""}, {"%%d 100%%", {}, "%d 100%"}, {"😀%%%d€%s%s.", {7, "a", ""}, "😀%7€a."}});
    // An inserted "%d" is plain text and opens no new field.
    EXPECT_EQ((CStringFormat("%s=%s") << "a"
                                      << "%d")
                  .toString(),
              String("a=%d"));
}

TEST(CStringFormat, FormatsIntegers) {
    // The sign comes from the argument and not from the field: %u prints -5, and %+d gives an
    // unsigned 5 no plus. Size prefixes do not narrow, so %hhd prints 400 in full. A star takes
    // its width from an integer or a character, as U'\3' gives width 3.
    expectResults({
        {"%d %i", {0, INT64_MIN}, "0 -9223372036854775808"},
        {"%5d|%-5d|%05d|%-05d|", {-42, -42, -42, 42}, "   -42|-42   |-00042|42   |"},
        {"%u %+d %d", {-5, 5ull, UINT64_MAX}, "-5 5 18446744073709551615"},
        {"%+d|% d|% +d|%+x", {5, 5, 5, 5}, "+5| 5|+5|5"},
        {"%x %#x %#o %.2X %#08X", {-1, 255, 8, 10, 255}, "ffffffffffffffff 0xff 010 0A 0X0000FF"},
        {"%.0d|%.d|%#6.3x|%05.3d", {0, 7, 10, 1}, "|7| 0x00a|00001"},
        {"%*.*d|%*d|%*d", {5, 3, 7, -4, 7, U'\3', U'A'}, "  007|7| 65"},
        {"%I64d%lld%ld%hhd%hd%Ld%jd%zd%td", {1, 2, 3, 400, 5, 6, 7, 8, 9}, "12340056789"},
    });
}

TEST(CStringFormat, FormatsDoublesWithThreeDigitExponents) {
    expectResults({
        {"%g %G %e", {1e6, 1e-6, 1.5}, "1e+006 1E-006 1.500000e+000"},
        {"%2.2f|%+08.1f|%-6.1f|%#.0f", {3.14159, 2.26, 1.0, 3.0}, "3.14|+00002.3|1.0   |3."},
        {"%*.*f|%g|%g", {6, 1, 0.5, -2, UINT64_MAX}, "   0.5|-2|1.84467e+019"},
    });
    // A minus sign, 309 digits, the point and 100 decimals make 411.
    EXPECT_EQ(format("%.100f", {-DBL_MAX}).getLength(), 411);
    EXPECT_EQ(format("%1000f", {1.0}).getLength(), 1000);
}

TEST(CStringFormat, FormatsStringsAndCharacters) {
    // Precision counts characters and not UTF-16 units, so %.1s keeps the whole emoji. The zero
    // flag pads strings as well, even on the right, where integers get blanks.
    expectResults({
        {"%5s|%-5s|%05S|%-05s|%2s", {"abc", "abc", "abc", "abc", ""}, "  abc|abc  |00abc|abc00|  "},
        {"%5.2s|%5.3s|%.1s|%s", {"abc", "abc", L"😀b", nullString}, "ab|  abc|😀|"},
        {"%c|%3C|%-3c|%03c|%c", {U'A', U'A', U'A', U'A', 66}, "A|  A|A  |00A|B"},
        {"%3c|%2c", {U'é', U'😀'}, "  é| 😀"},
    });
}

TEST(CStringFormat, NamesTheFormatAndTheMethodInItsErrors) {
    const std::string invalid = "invalid format string";
    const std::string mismatch = "argument does not match the field's format specification for";
    // Each case names the start of the message and the method that reports it. The width
    // 4294967297 is 2^32 + 1 and must not wrap to 1. Five flags are accepted in the first field,
    // and the sixth in the next is too many, even though it only repeats the others.
    const std::pair<Case, const char*> cases[] = {
        {{"100%", {}, invalid + " in"}, "goToNextFormatField"},
        {{"%d %I32d", {1}, invalid + " in"}, "goToNextFormatField"},
        {{"%llld", {}, invalid + " in"}, "goToNextFormatField"},
        {{"%Ť", {}, invalid + " in"}, "goToNextFormatField"}, // Its low byte is "d".
        {{"%4294967297d", {}, invalid + " in"}, "goToNextFormatField"},
        {{"%-+0 #d%------d", {1}, "too many field flags specified in"}, "goToNextFormatField"},
        {{"%*s", {"a"}, "expected integer value (field width) in"}, "doString"},
        {{"%*.*f", {1, 1.0}, "expected integer value (field precision) in"}, "doDouble"},
        {{"%d", {"a"}, mismatch}, "doString"},
        {{"%d", {1.0}, mismatch}, "doDouble"},
        {{"%s", {U'a'}, mismatch}, "doChar"},
        {{"%d", {1, 2}, mismatch}, "doInt"},
    };
    for (const auto& [bad, method] : cases) {
        EXPECT_THAT([&bad = bad] { format(bad.format, bad.arguments); },
                    throwsError<CInvalidArgError>(AllOf(HasSubstr(bad.expected + " '" + bad.format + "'"),
                                                        HasSubstr(std::string("CStringFormat::") + method))));
    }
    EXPECT_THAT(
        [] {
            // The 2 goes to the star as a width, which leaves the field itself without a value.
            format("%d%*d", {1, 2});
        },
        throwsError<CInvalidObjectStateError>(HasSubstr("not all parameters have been pushed in yet.")));
}

} // namespace
} // namespace tavo
