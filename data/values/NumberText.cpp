#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "data/values/Scalars.h"

namespace tavo {
namespace {

constexpr std::string_view kSigns = "+-";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kExponentLetters = "eEdD";

// Drops the first character when it is one of `set`.
bool skipOne(std::string_view& text, std::string_view set) {
    const bool found = !text.empty() && set.find(text.front()) != set.npos;
    text.remove_prefix(found ? 1 : 0);
    return found;
}

size_t skipDigits(std::string_view& text) {
    const size_t count = std::min(text.find_first_not_of(kDigits), text.size());
    text.remove_prefix(count);
    return count;
}

// No radix exceeds the value of a character that is no digit.
int getDigitValue(char character) {
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'z')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'Z')
        return character - 'A' + 10;
    return INT_MAX;
}

// Wraps at 64 bits, so the low half of the result is the number wrapped at 32.
uint64_t parseDigits(std::string_view digits, int radix) {
    if (digits.empty() || std::ranges::any_of(digits, [&](char digit) { return getDigitValue(digit) >= radix; }))
        throw CParseError("Error parsing integer.");
    uint64_t value = 0;
    for (const char digit : digits)
        value = value * radix + getDigitValue(digit);
    return value;
}

bool isDecimalNumber(std::string_view text) {
    skipOne(text, kSigns);
    size_t digitCount = skipDigits(text);
    if (skipOne(text, "."))
        digitCount += skipDigits(text);
    if (skipOne(text, kExponentLetters)) {
        skipOne(text, kSigns);
        skipDigits(text);
    }
    return digitCount > 0 && text.empty();
}

// The C run-time library follows the locale, which the host may have set.
std::string_view getLocalDecimalPoint() {
    const std::string_view point = std::localeconv()->decimal_point;
    return point.empty() ? "." : point;
}

void replaceFirst(std::string& text, std::string_view from, std::string_view to) {
    if (const size_t index = text.find(from); index != text.npos)
        text.replace(index, from.size(), to);
}

String makeNumberText(const std::string& ascii) {
    return String::fromWide(std::wstring(ascii.begin(), ascii.end()));
}

} // namespace

int32_t CInt::parse(const String& text, int radix) {
    return static_cast<int32_t>(CInt64::parse(text, radix));
}

int32_t CInt::parseUnsigned(const String& text, int radix) {
    return static_cast<int32_t>(CInt64::parseUnsigned(text, radix));
}

String CInt::toString(int32_t value) {
    return CInt64::toString(value);
}

int64_t CInt64::parse(const String& text, int radix) {
    const std::string number = text.toStdString();
    std::string_view digits = number;
    skipOne(digits, kSigns);
    const uint64_t magnitude = parseDigits(digits, radix);
    return static_cast<int64_t>(number.starts_with('-') ? -magnitude : magnitude);
}

int64_t CInt64::parseUnsigned(const String& text, int radix) {
    return static_cast<int64_t>(parseDigits(text.toStdString(), radix));
}

String CInt64::toString(int64_t value) {
    return makeNumberText(std::to_string(value));
}

double CDouble::parse(const String& text) {
    std::string number = text.toStdString();
    if (!isDecimalNumber(number))
        throw CParseError(localize("tavo.CDouble.parseError", "Error parsing floating point value."));
    if (const size_t exponent = number.find_first_of(kExponentLetters); exponent != number.npos)
        number[exponent] = 'e';
    replaceFirst(number, ".", getLocalDecimalPoint());
    return std::strtod(number.c_str(), nullptr);
}

String CDouble::toString(double value) {
    // Stored files have the three-digit exponent of Windows' _snprintf; the C++ library's snprintf writes two.
    char buffer[32] = {};
    _snprintf(buffer, sizeof(buffer) - 1, "%g", value);
    std::string number = buffer;
    replaceFirst(number, getLocalDecimalPoint(), ".");
    return makeNumberText(number);
}

} // namespace tavo
