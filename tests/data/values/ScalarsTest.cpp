/*
 * Covers the boxed numbers from both sides: the converters that read any object as a bool or
 * number with a default, and the static functions that parse and write number text. Converters do
 * not throw in these cases; they truncate, saturate or fall back. Parsers refuse text they cannot
 * read to its end by throwing CParseError.
 */
#include <clocale>
#include <cmath>

#include "data/values/Scalars.h"
#include "tests/support/Matchers.h"

namespace tavo {

// An aggregate of an int and a double that disagree.
struct IntAndDouble : CObject {
    // The chain starts at the int part and leads on to the double, so a converter that took
    // whatever came first would answer 1 throughout.
    bool getAggregation(const std::type_info&, IBase*&, const AggregatePart*& parts) const override {
        parts = &first;
        return true;
    }

    // Members are initialised in declaration order, so both boxes must stand above the parts that
    // read their pointers.
    P<IBase> integer = createObject<CInt>(1), floating = createObject<CDouble>(2.0);
    AggregatePart second{floating.get(), nullptr, nullptr}, first{integer.get(), nullptr, &second};
};

namespace {

// Owns a box for the length of one expression and passes it to a converter as a plain pointer; the
// temporary lives until the call has returned.
template <class Box>
struct Boxed : P<Box> {
    explicit Boxed(typename Box::Value value) : P<Box>(createObject<Box>(value)) {}
    operator const IBase*() const { return this->get(); }
};

TEST(Scalars, NumbersConvertToEachOther) {
    // Narrowing an integer keeps the low 32 bits, so 2^32 + 5 gives 5; it does not saturate as a
    // floating value does.
    EXPECT_EQ(toInt(Boxed<CInt64>((1LL << 32) + 5), 0), 5);
    EXPECT_EQ(toInt(Boxed<CDouble>(-2.9), 0), -2);
    EXPECT_EQ(toInt64(Boxed<CFloat>(-7.5f), 0), -7);
    EXPECT_EQ(toInt64(Boxed<CInt>(-1), 0), -1);
    EXPECT_EQ(toInt64(Boxed<CInt64>(INT64_MAX - 1), 0), INT64_MAX - 1);
    // A float has 24 significant bits, so 16777217 lies halfway between 16777216 and 16777218 and
    // goes to the even one.
    EXPECT_EQ(toFloat(Boxed<CInt64>((1 << 24) + 1), 0), 1 << 24);
    // By way of a double, which drops the 1 that would have rounded it up.
    EXPECT_EQ(toFloat(Boxed<CInt64>((1LL << 60) + (1LL << 36) + 1), 0), 0x1p60f);
    EXPECT_EQ(toDouble(Boxed<CInt>(INT32_MAX), 0), 2147483647.0);
    EXPECT_EQ(toDouble(Boxed<CFloat>(0.1f), 0), static_cast<double>(0.1f));
}

TEST(Scalars, FloatingValuesSaturate) {
    EXPECT_EQ(toInt(Boxed<CDouble>(3e9), 1), INT32_MAX);
    EXPECT_EQ(toInt(Boxed<CFloat>(-INFINITY), 1), INT32_MIN);
    EXPECT_EQ(toInt64(Boxed<CDouble>(0x1p63), 1), INT64_MAX);
    // NaN counts as a number and gives 0, not the default of 1.
    EXPECT_EQ(toInt64(Boxed<CDouble>(NAN), 1), 0);
    EXPECT_EQ(toFloat(Boxed<CDouble>(1e300), 1), INFINITY);
}

TEST(Scalars, EachConverterHasItsPreference) {
    const IntAndDouble both;
    EXPECT_EQ(toInt(&both, 0), 1);
    // Even the 64-bit integer converter prefers the double part; toInt alone picks the int.
    EXPECT_EQ(toInt64(&both, 0), 2);
    EXPECT_EQ(toFloat(&both, 0), 2);
    EXPECT_EQ(toDouble(&both, 0), 2);
}

TEST(Scalars, OtherObjectsGiveTheDefault) {
    EXPECT_TRUE(toBool(Boxed<CBool>(true), false));
    // Bools and numbers do not stand in for each other, and the text "1" is not parsed.
    EXPECT_FALSE(toBool(Boxed<CInt>(1), false));
    EXPECT_EQ(toDouble(Boxed<CBool>(true), 2.5), 2.5);
    EXPECT_EQ(toInt(String("1").get(), 7), 7);
    EXPECT_EQ(toInt64(nullptr, 7), 7);
}

TEST(NumberText, ParsesIntegers) {
    EXPECT_EQ(CInt::parse("-12", 10), -12);
    EXPECT_EQ(CInt::parse(L"+7", 10), 7);
    EXPECT_EQ(CInt::parse("fF", 16), 255);
    // Letters count from 10 in either case, so "Zz" is 35 * 36 + 35 = 1295.
    EXPECT_EQ(CInt::parse("Zz", 36), 1295);
    EXPECT_EQ(CInt::parse("-2147483648", 10), INT32_MIN);
    // Too large a value wraps instead of failing: 4294967301 is 2^32 + 5, which leaves 5.
    EXPECT_EQ(CInt::parseUnsigned("4294967301", 10), 5);
    EXPECT_EQ(CInt64::parse("9223372036854775807", 10), INT64_MAX);
    EXPECT_EQ(CInt64::parse("9223372036854775808", 10), INT64_MIN);
    EXPECT_EQ(CInt64::parseUnsigned("ffffffffffffffff", 16), -1);
}

TEST(NumberText, RefusesWhatIsNotWhollyAnInteger) {
    const auto refused = throwsError<CParseError>("Error parsing integer.");
    for (const wchar_t* text : {L"", L"-", L"+-1", L" 1", L"1 ", L"1a", L"1.0", L"1\u0131"})
        EXPECT_THAT([&] { CInt::parse(text, 10); }, refused) << text;
    // The string is two characters long; a parser that stopped at the zero would see a valid "1".
    EXPECT_THAT([] { CInt::parse(String::fromUTF8({"1\0", 2}), 10); }, refused);
    EXPECT_THAT([] { CInt::parse("12", 2); }, refused);
    EXPECT_THAT([] { CInt::parse("0", 0); }, refused);
    // "{" follows "z" in ASCII and must not pass for digit 36, however large the base.
    EXPECT_THAT([] { CInt::parse("{", INT32_MAX); }, refused);
    EXPECT_THAT([] { CInt::parseUnsigned("-1", 10); }, refused);
    EXPECT_THAT([] { CInt64::parseUnsigned("+1", 10); }, refused);
}

TEST(NumberText, ParsesDoubles) {
    // An exponent mark without digits is accepted and ignored, "D" works like "E", and values out
    // of range become infinity or zero.
    const std::pair<const char*, double> numbers[] = {
        {"1.5", 1.5}, {"-2e3", -2000}, {"+.5", 0.5},    {"5.", 5},           {"1e", 1},     {"1E-", 1},
        {"1D2", 100}, {"0.1", 0.1},    {"1e+006", 1e6}, {"1e999", INFINITY}, {"1e-999", 0},
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(CDouble::parse(text), value) << text;

    const auto refused = throwsError<CParseError>("Error parsing floating point value.");
    for (const wchar_t* text : {L"", L".", L"-", L"e5", L"inf", L" 1", L"1x", L"1,5", L"0x10", L"1e2.0", L"1\u4e00"})
        EXPECT_THAT([&] { CDouble::parse(text); }, refused) << text;
}

TEST(NumberText, WritesNumbers) {
    EXPECT_EQ(CInt::toString(INT32_MIN), "-2147483648");
    EXPECT_EQ(CInt64::toString(INT64_MIN), "-9223372036854775808");
    // Six significant digits and an exponent of at least three digits: 123456.7 rounds to
    // "123457", while 1e6 already needs the exponent.
    const std::pair<double, const char*> numbers[] = {
        {0, "0"},        {0.1, "0.1"},     {123456.7, "123457"},
        {1e6, "1e+006"}, {1e-6, "1e-006"}, {-1.2345678e300, "-1.23457e+300"},
    };
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(CDouble::toString(value), text);
}

TEST(NumberText, KeepsThePointUnderALocaleWithAComma) {
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "German"));
    // Proves that the comma is in force, without which the next two checks would show nothing. The
    // locale belongs to the whole process, so it is set back at the end for later tests.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(CDouble::parse("1.5"), 1.5);
    EXPECT_EQ(CDouble::toString(1.5), "1.5");
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace
} // namespace tavo
