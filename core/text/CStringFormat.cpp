#include "core/text/CStringFormat.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdio>

#include "core/error/Errors.h"

namespace tavo {
namespace {

constexpr CodePoint kLastASCII = 0x7F;
constexpr size_t kMaxFlags = 5;
constexpr const char* kParserName = "CStringFormat::goToNextFormatField";

bool isOneOf(CodePoint codePoint, std::string_view chars) {
    return codePoint <= kLastASCII && chars.find(static_cast<char>(codePoint)) != chars.npos;
}

// As many fill characters as a text of `length` falls short of `width`.
std::string padding(size_t length, int width, char fill) {
    return std::string(std::cmp_less(length, width) ? width - length : 0, fill);
}

std::string toDigits(uint64_t value, int base, bool upperCase) {
    char buffer[sizeof value * CHAR_BIT];
    std::string digits(buffer, std::to_chars(buffer, std::end(buffer), value, base).ptr);
    for (char& digit : digits) {
        if (upperCase && digit >= 'a')
            digit += 'A' - 'a';
    }
    return digits;
}

String copyOf(const std::string& text) {
    return String::fromLatin1(text.c_str());
}

} // namespace

CStringFormat::CStringFormat(const String& format) : format_(format) {
    goToNextFormatField();
}

void CStringFormat::doInt(int64_t value, bool isSigned) {
    const int size = value < 0 ? 0 : std::max(static_cast<int32_t>(value), Field::kUnset);
    if (std::exchange(field_.widthFromArgument, false)) {
        field_.width = size;
    } else if (std::exchange(field_.precisionFromArgument, false)) {
        field_.precision = size;
    } else if (field_.kind == Kind::FloatingPoint) {
        doDouble(isSigned ? static_cast<double>(value) : static_cast<double>(static_cast<uint64_t>(value)));
    } else if (field_.kind == Kind::Character) {
        doChar(static_cast<CodePoint>(value));
    } else {
        expect(Kind::Integer, "CStringFormat::doInt");
        fill(copyOf(formatInteger(value, isSigned)));
    }
}

void CStringFormat::doDouble(double value) {
    expect(Kind::FloatingPoint, "CStringFormat::doDouble");
    fill(copyOf(formatDouble(value)));
}

void CStringFormat::doChar(CodePoint codePoint) {
    if (field_.kind == Kind::Integer || field_.widthFromArgument || field_.precisionFromArgument)
        return doInt(codePoint, true);
    expect(Kind::Character, "CStringFormat::doChar");
    if (codePoint > kLastASCII)
        return fill(formatString(String::fromUTF32Data(&codePoint, 1)));
    const char c = static_cast<char>(codePoint);
    fill(copyOf(field_.has('-') ? c + padding(1, field_.width, ' ')
                                : padding(1, field_.width, field_.has('0') ? '0' : ' ') + c));
}

void CStringFormat::doString(const String& value) {
    expect(Kind::String, "CStringFormat::doString");
    fill(formatString(value));
}

CStringFormat& CStringFormat::operator<<(const String& value) {
    doString(value);
    return *this;
}

String CStringFormat::getResult() const {
    if (field_.kind != Kind::None)
        throw CInvalidObjectStateError("CStringFormat: not all parameters have been pushed in yet.");
    return result_;
}

CStringFormat::Kind CStringFormat::kindOf(CodePoint conversion) {
    static constexpr std::pair<std::string_view, Kind> kConversions[] = {
        {"diouxX", Kind::Integer}, {"eEfgG", Kind::FloatingPoint}, {"cC", Kind::Character}, {"sS", Kind::String}};
    for (const auto& [chars, kind] : kConversions) {
        if (isOneOf(conversion, chars))
            return kind;
    }
    return Kind::None;
}

void CStringFormat::goToNextFormatField() {
    field_ = {};
    for (;;) {
        const String::Position start = cursor_;
        cursor_ = format_->findChar('%', start);
        result_ += format_.substring(start, cursor_);
        if (!cursor_.isFound())
            return;
        format_->getNextChar(cursor_);
        if (!accept('%'))
            return parseField();
        result_ += "%";
    }
}

void CStringFormat::parseField() {
    while (isOneOf(format_->getCharAt(cursor_), "-+0 #")) {
        if (field_.flags.size() == kMaxFlags)
            fail("too many field flags specified in '", kParserName);
        field_.flags += static_cast<char>(format_->getNextChar(cursor_));
    }
    field_.widthFromArgument = accept('*');
    if (!field_.widthFromArgument)
        field_.width = parseNumber();
    if (accept('.')) {
        field_.precisionFromArgument = accept('*');
        if (!field_.precisionFromArgument)
            field_.precision = parseNumber();
    }
    skipLengthModifier();
    const CodePoint conversion = format_->getNextChar(cursor_);
    field_.conversion = static_cast<char>(conversion);
    field_.kind = kindOf(conversion);
    if (field_.kind == Kind::None)
        failInvalidFormat();
}

bool CStringFormat::accept(CodePoint expected) {
    return format_->getCharAt(cursor_) == expected && format_->getNextChar(cursor_) == expected;
}

int CStringFormat::parseNumber() {
    int64_t number = 0;
    while (isOneOf(format_->getCharAt(cursor_), "0123456789")) {
        number = number * 10 + (format_->getNextChar(cursor_) - '0');
        if (number > INT_MAX)
            failInvalidFormat();
    }
    return static_cast<int>(number);
}

void CStringFormat::skipLengthModifier() {
    const CodePoint modifier = format_->getCharAt(cursor_);
    if (!isOneOf(modifier, "lhLjztI"))
        return;
    accept(modifier);
    if (isOneOf(modifier, "lh"))
        accept(modifier);
    else if (modifier == 'I' && !(accept('6') && accept('4')))
        failInvalidFormat();
}

std::string CStringFormat::formatInteger(int64_t value, bool isSigned) const {
    const int base = isOneOf(field_.conversion, "xX") ? 16 : field_.conversion == 'o' ? 8 : 10;
    auto magnitude = static_cast<uint64_t>(value);
    std::string sign;
    if (base == 10 && isSigned) {
        sign = value < 0 ? "-" : field_.has('+') ? "+" : field_.has(' ') ? " " : "";
        if (value < 0)
            magnitude = -magnitude;
    }
    std::string prefix;
    if (base != 10 && field_.has('#'))
        prefix = base == 16 ? std::string{'0', field_.conversion} : "0";

    std::string digits =
        magnitude == 0 && field_.precision == 0 ? "" : toDigits(magnitude, base, field_.conversion == 'X');
    digits.insert(0, padding(digits.size(), field_.precision, '0'));

    const size_t length = prefix.size() + digits.size();
    if (field_.has('-'))
        return sign + prefix + digits + padding(length, field_.width, ' ');
    if (field_.has('0'))
        return sign + prefix + padding(length, field_.width, '0') + digits;
    return padding(length, field_.width, ' ') + sign + prefix + digits;
}

std::string CStringFormat::formatDouble(double value) const {
    // The digits of the largest double, and ample room for a sign, a point, the default precision and an exponent.
    constexpr size_t kLongestWithoutPrecision = DBL_MAX_10_EXP + 32;
    const int width = std::max(field_.width, 0);
    std::string text(std::max<size_t>(width, kLongestWithoutPrecision + std::max(field_.precision, 0)), '\0');
    const std::string spec = '%' + field_.flags + "*.*" + field_.conversion;
    // Windows' own routine, for its three-digit exponents; the compiler's snprintf writes two.
    const int length = _snprintf(text.data(), text.size(), spec.c_str(), width, field_.precision, value);
    if (length < 0)
        failInvalidFormat();
    text.resize(length);
    return text;
}

String CStringFormat::formatString(const String& value) const {
    const int length = value.getLength();
    if (field_.precision != Field::kUnset && field_.precision < length)
        return value.substring(0, field_.precision);
    if (field_.width <= length)
        return value;
    const std::string fill = padding(length, field_.width, field_.has('0') ? '0' : ' ');
    return field_.has('-') ? value + fill.c_str() : fill.c_str() + value;
}

void CStringFormat::fill(const String& text) {
    result_ += text;
    goToNextFormatField();
}

void CStringFormat::expect(Kind kind, const char* method) const {
    if (field_.widthFromArgument)
        fail("expected integer value (field width) in '", method);
    if (field_.precisionFromArgument)
        fail("expected integer value (field precision) in '", method);
    if (field_.kind != kind)
        fail("argument does not match the field's format specification for '", method);
}

void CStringFormat::fail(const char* message, const char* method) const {
    throw CInvalidArgError(message + format_ + "'", method);
}

void CStringFormat::failInvalidFormat() const {
    fail("invalid format string in '", kParserName);
}

} // namespace tavo
