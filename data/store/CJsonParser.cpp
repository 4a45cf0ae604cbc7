/*
 * Parses JSON by recursive descent over a single cursor of wide units, which lies either in a
 * stream or in a string held in memory. The base class peeks at, consumes and matches units from
 * whichever source was started last. On top of it, parseRoot finds the first bracket, and
 * parseValue picks a method by the next unit; objects and arrays call parseValue again and pass
 * their depth along. Numbers are first collected as digits and only then become an integer or a
 * double.
 */
#include "data/store/CJsonParser.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cwctype>
#include <limits>
#include <string>
#include <string_view>

#include "core/text/CStringFormat.h"
#include "core/text/CharEncodings.h"
#include "data/stream/CTextFileReader.h"
#include "data/stream/IStreamManager.h"
#include "data/stream/StreamErrors.h"
#include "data/values/Scalars.h"

namespace tavo {
namespace {

// Turns counts of units into the bytes that a stream counts in.
constexpr int kUnitSize = sizeof(wchar_t);
constexpr int kEscapeDigits = 4;
// Closer than this to a whole number, a number with a short exponent is read as that number.
constexpr double kWholeTolerance = 0.00001;

String charText(wchar_t unit) {
    return String::fromWide(std::wstring_view(&unit, 1));
}

// A number as it was written.
struct NumberText {
    // -12.50e-3 is held as negative, "12", "50", a negative exponent and 3.
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    bool negativeExponent = false;
    int exponent = 0;
};

// The number, when its fraction is small enough to drop and the whole number that is left is exact and fits.
bool toInteger(const NumberText& number, int64_t& result) {
    // Larger exponents always give a double: 1e2 becomes 100.0, while 1e1 becomes the integer 10.
    if (number.exponent > 1)
        return false;
    // A digit other than 0 among the first five puts the fraction at 0.00001 or above; only the others need reading.
    constexpr size_t kToleranceDigits = 5;
    // With no such digit the search gives npos, which is above 5, so an empty or all-zero fraction
    // passes.
    if (number.fractionDigits.find_first_not_of('0') < kToleranceDigits)
        return false;
    if (!number.fractionDigits.empty()) {
        // Stays 0 when the fraction is too small for a double, and so passes the test below.
        double fraction = 0;
        const std::string text = "0." + number.fractionDigits;
        std::from_chars(text.data(), text.data() + text.size(), fraction);
        if (!(fraction < kWholeTolerance))
            return false;
    }
    uint64_t magnitude = 0;
    const std::string& digits = number.integerDigits;
    // Without any digits, as for a lone "-", the conversion fails differently and leaves the
    // magnitude 0, which is accepted.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), magnitude).ec == std::errc::result_out_of_range)
        return false;
    constexpr uint64_t kScale = 10;
    if (number.exponent == 1 && number.negativeExponent) {
        if (magnitude % kScale != 0)
            return false;
        magnitude /= kScale;
    } else if (number.exponent == 1) {
        // Tested before multiplying, as unsigned overflow would wrap silently to a wrong number.
        if (magnitude > std::numeric_limits<uint64_t>::max() / kScale)
            return false;
        magnitude *= kScale;
    }
    constexpr uint64_t kLargest = std::numeric_limits<int64_t>::max();
    // The negative range reaches one further: -9223372036854775808 fits, the same digits without
    // the sign do not.
    if (magnitude > kLargest + (number.negative ? 1 : 0))
        return false;
    // Negated while still unsigned, where wrapping is defined; negating the smallest value as a
    // signed number would overflow.
    result = static_cast<int64_t>(number.negative ? 0 - magnitude : magnitude);
    return true;
}

// The power of ten of the number's first significant digit; the number must have one.
int getDecimalExponent(const NumberText& number) {
    // 1234 gives 3 and 0.05 gives -2. Counting all integer digits works because parseNumber ends
    // the integer part after a leading 0.
    const int written = number.integerDigits.find_first_not_of('0') != std::string::npos
                            ? static_cast<int>(number.integerDigits.size()) - 1
                            : -1 - static_cast<int>(number.fractionDigits.find_first_not_of('0'));
    return written + (number.negativeExponent ? -number.exponent : number.exponent);
}

// Correctly rounded; beyond the range of a double, infinity or zero.
double toDouble(const NumberText& number) {
    // The added zeros keep a digit on both sides of the point whatever was written: 5 becomes
    // "5.0e0", and a lone "-" becomes "0.0e0".
    const std::string text = (number.integerDigits.empty() ? "0" : number.integerDigits) + "." + number.fractionDigits +
                             "0e" + (number.negativeExponent ? "-" : "") + std::to_string(number.exponent);
    double value = 0;
    // from_chars reports a number too large and one too small alike and leaves the value unset, so
    // the decimal exponent decides: 1e400 gives infinity, 1e-400 gives 0. A zero is never out of
    // range, so getDecimalExponent finds its significant digit.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        value = getDecimalExponent(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return number.negative ? -value : value;
}

} // namespace

void CParserBase::startReading(IInStream* stream) {
    stream_ = createObject<CPeekableInStream>(stream);
    units_.clear();
    next_ = 0;
}

void CParserBase::startReading(std::wstring units) {
    // Clearing the stream is what switches the reading methods to units_; one left from an earlier
    // parse would be read instead.
    stream_ = nullptr;
    units_ = std::move(units);
    next_ = 0;
}

bool CParserBase::isAtEnd() const {
    return stream_ ? stream_->isEOF() : next_ == units_.size();
}

int64_t CParserBase::getPosition() const {
    // Counted in bytes for a text too: with units of 2 bytes, the cursor at unit 3 is at position
    // 6.
    return stream_ ? stream_->getPosition() : static_cast<int64_t>(next_) * kUnitSize;
}

bool CParserBase::hasMoreChars() const {
    return !isAtEnd();
}

wchar_t CParserBase::peekChar() {
    if (!stream_) {
        if (next_ == units_.size())
            throw CParseError("unexpected end of stream");
        return units_[next_];
    }
    wchar_t unit = 0;
    // A stream may stop in the middle of a unit; too few bytes for a whole one count as the end.
    if (stream_->isEOF() || stream_->peek(&unit, kUnitSize) < kUnitSize)
        throw CParseError("unexpected end of stream");
    return unit;
}

// At the end of a text this throws CEndOfStreamError, where peekChar throws CParseError.
wchar_t CParserBase::readChar() {
    if (!stream_) {
        if (next_ == units_.size())
            throw CEndOfStreamError();
        return units_[next_++];
    }
    wchar_t unit = 0;
    stream_->readFully(&unit, kUnitSize);
    return unit;
}

int CParserBase::readChars(wchar_t* units, int count) {
    // The division drops an incomplete last unit from the count.
    if (stream_)
        return stream_->read(units, count * kUnitSize) / kUnitSize;
    const size_t taken = std::min(static_cast<size_t>(std::max(count, 0)), units_.size() - next_);
    std::copy_n(units_.data() + next_, taken, units);
    next_ += taken;
    return static_cast<int>(taken);
}

void CParserBase::skipChars(int count) {
    if (stream_) {
        stream_->skipFully(count * kUnitSize);
        return;
    }
    const size_t rest = units_.size() - next_;
    // Asking for more than is left consumes the rest before it throws.
    if (static_cast<size_t>(std::max(count, 0)) > rest) {
        next_ = units_.size();
        throw CEndOfStreamError();
    }
    next_ += count;
}

void CParserBase::readCharsUntil(wchar_t first, wchar_t second, std::wstring& text) {
    if (stream_) {
        // Peeks before each read, so that the stopping unit stays in the stream for the caller.
        while (!stream_->isEOF()) {
            const wchar_t next = peekChar();
            if (next == first || next == second)
                return;
            text += readChar();
        }
        return;
    }
    // Finds the end of the run first and appends it in one piece; an immediate stopping unit
    // appends nothing.
    size_t end = next_;
    while (end < units_.size() && units_[end] != first && units_[end] != second)
        ++end;
    text.append(units_, next_, end - next_);
    next_ = end;
}

void CParserBase::expectChar(wchar_t expected) {
    if (isAtEnd())
        throw CParseError("unexspected end of stream");
    const wchar_t found = readChar();
    if (found == expected)
        return;
    CStringFormat message("Expected char '%s' not found at postion %d - found '%s'");
    message << charText(expected);
    // Taken after the read, so it is the byte position just behind the unit that was found.
    message.doInt(getPosition(), true);
    message << charText(found);
    throw CParseError(message.getResult());
}

void CParserBase::expectCharNoCase(wchar_t expected) {
    const wchar_t next = peekChar();
    const auto upper = static_cast<wchar_t>(std::towupper(expected));
    const auto lower = static_cast<wchar_t>(std::towlower(expected));
    // Expects whichever case is there. If neither is, it expects the letter as given, so the
    // message names that one: for 'n', an 'N' passes and an 'x' throws.
    expectChar(next == upper ? upper : next == lower ? lower : expected);
}

void CParserBase::skipWhitespace() {
    while (!isAtEnd()) {
        const wchar_t next = peekChar();
        if (next != '\t' && next != '\n' && next != '\r' && next != ' ')
            return;
        skipChars(1);
    }
    // Callers may therefore use this only where more input must follow. Nothing calls it after the
    // root value's closing bracket, so a text may end right there.
    throw CParseError("end of stream found while advancing ignored chars");
}

bool CParserBase::isNextIn(wchar_t first, wchar_t last) {
    wchar_t unit = 0;
    if (!stream_) {
        if (next_ == units_.size())
            return false;
        unit = units_[next_];
    } else if (stream_->isEOF() || stream_->peek(&unit, kUnitSize) < kUnitSize) {
        // The end is an answer here and not an error, which lets the digit loops of parseNumber
        // stop there.
        return false;
    }
    return unit >= first && unit <= last;
}

bool CParserBase::isZeroDigit() {
    return isNextIn('0', '0');
}

bool CParserBase::isDigit() {
    return isNextIn('0', '9');
}

bool CParserBase::isNonZeroDigit() {
    return isNextIn('1', '9');
}

int CParserBase::digitValue(wchar_t unit, bool mustBeDigit) {
    if (unit >= '0' && unit <= '9')
        return unit - '0';
    if (mustBeDigit)
        throw CParseError("not a number value");
    return -1;
}

P<IVariant> CJsonParser::parseURI(const IURI* uri) {
    const P<IInStream> in = openInputStream(uri, ShareMode::ReadWrite);
    if (in->getSize() > INT_MAX)
        throw CJsonParserError("the file is too large to be read: " + uri->toString());
    // A resource whose text is empty gives null, by way of parseText.
    return parseText(createObject<CTextFileReader>(in.get(), TextEncoding::UTF8)->getText());
}

P<IVariant> CJsonParser::parseText(const String& text) {
    if (text.isEmpty())
        return nullptr;
    std::wstring units = text.toWide();
    // Keeps the text's length in bytes within an int.
    if (units.size() > INT_MAX / kUnitSize)
        throw CJsonParserError("the text is too large to be read");
    startReading(std::move(units));
    return parseRoot();
}

P<IVariant> CJsonParser::parseStream(IInStream* stream) {
    if (!stream)
        throw CInvalidArgError("stream", "CJsonParser::parseStream", this);
    startReading(stream);
    return parseRoot();
}

P<IVariant> CJsonParser::parseRoot() {
    // What is skipped is not examined, so a bracket inside leading quoted text already counts as
    // the root.
    while (hasMoreChars() && !isNextChar('{') && !isNextChar('['))
        skipChars(1);
    // Input without a bracket has been skipped to its end by now, and this look at it throws
    // CParseError.
    switch (peekChar()) {
    case '{':
        return parseObject(1);
    case '[':
        return parseArray(1);
    default:
        throw CJsonParserError("could not parse Json String, first element must be an object or an array");
    }
}

// `depth` is the level of the container that holds the value. The first unit is only peeked at,
// since the chosen method consumes it itself.
P<IVariant> CJsonParser::parseValue(int depth) {
    skipWhitespace();
    const wchar_t next = peekChar();
    switch (next) {
    case '"':
        return parseString();
    case 'f':
    case 't':
    case 'F':
    case 'T':
        return parseBoolean();
    case 'n':
    case 'N':
        return parseNull();
    case '[':
        return parseArray(depth + 1);
    case '{':
        return parseObject(depth + 1);
    default:
        // A number must start with a minus or a digit, so .5 and +5 are refused below.
        if (next == '-' || digitValue(next, false) >= 0)
            return parseNumber();
        throw CJsonParserError("unknown object for parse value");
    }
}

P<IVariant> CJsonParser::parseObject(int depth) {
    // Bounds the recursion, and with it the call stack: 512 nested containers pass, the next one
    // throws before its bracket is consumed.
    if (depth > kMaxDepth)
        throw CJsonParserError("nesting deeper than " + CInt::toString(kMaxDepth) + " levels");
    skipWhitespace();
    expectChar('{');
    const auto map = createObject<CVariantMap>();
    skipWhitespace();
    // An empty object is settled before the loop, which starts with a key each time. After a comma
    // the loop therefore insists on another key, and {"a":1,} throws.
    if (peekChar() == '}') {
        skipChars(1);
        return map;
    }
    for (;;) {
        skipWhitespace();
        const String key = readString();
        skipWhitespace();
        expectChar(':');
        skipWhitespace();
        // The temporary keeps the value alive until set returns.
        map->set(key, parseValue(depth).get());
        skipWhitespace();
        if (peekChar() != ',')
            break;
        skipChars(1);
    }
    skipWhitespace();
    expectChar('}');
    return map;
}

P<IVariant> CJsonParser::parseArray(int depth) {
    if (depth > kMaxDepth)
        throw CJsonParserError("nesting deeper than " + CInt::toString(kMaxDepth) + " levels");
    skipWhitespace();
    expectChar('[');
    skipWhitespace();
    const auto array = createObject<CVariantArray>();
    // Must come before the loop, as parseValue refuses a ']'. For the same reason [1,] throws.
    if (peekChar() == ']') {
        skipChars(1);
        return array;
    }
    for (;;) {
        array->add(parseValue(depth).get());
        skipWhitespace();
        if (peekChar() != ',')
            break;
        skipChars(1);
    }
    expectChar(']');
    return array;
}

P<CVariantString> CJsonParser::parseString() {
    return createObject<CVariantString>(readString());
}

String CJsonParser::readString() {
    skipWhitespace();
    expectChar('"');
    if (peekChar() == '"') {
        skipChars(1);
        return String(L"");
    }
    // Collected as code units, so that a pair of surrogates, raw or escaped, comes together again. Each step starts
    // at a unit that is no quote; a quote after a step ends the string, and the end of the input fails the look at it.
    std::wstring text;
    // For a\nb" the rounds add the run "a", the line break and the run "b", and then meet the
    // quote. An escaped quote is consumed by readEscape, so it cannot end the string.
    for (;;) {
        if (peekChar() == '\\') {
            skipChars(1);
            if (!hasMoreChars())
                throw CJsonParserError("unexspected end of stream");
            text += readEscape();
        } else {
            // Takes every other unit as it stands, raw line breaks and tabs included.
            readCharsUntil('"', '\\', text);
        }
        if (peekChar() == '"') {
            expectChar('"');
            return String::fromWide(text);
        }
    }
}

wchar_t CJsonParser::readEscape() {
    const wchar_t unit = readChar();
    switch (unit) {
    case '"':
    case '/':
    case '\\':
        return unit;
    case 'b':
        return L'\b';
    case 'f':
        return L'\f';
    case 'n':
        return L'\n';
    case 'r':
        return L'\r';
    case 't':
        return L'\t';
    case 'u':
    case 'U':
        // Both spellings take exactly four digits; a character beyond 16 bits needs two escapes,
        // one for each surrogate.
        return readUnicodeEscape();
    default:
        CStringFormat message("unknown char in excaped string: %s");
        message << charText(unit);
        throw CJsonParserError(message.getResult());
    }
}

wchar_t CJsonParser::readUnicodeEscape() {
    wchar_t digits[kEscapeDigits] = {};
    int value = 0;
    if (readChars(digits, kEscapeDigits) < kEscapeDigits)
        throw CJsonParserError("stream size to small for reading unicode char");
    for (const wchar_t digit : digits) {
        if (hexDigitValue(digit) < 0)
            throw CJsonParserError("could not parse unicode escaped string");
        // Builds the value from the highest digit down: 0041 goes through 0, 0, 4 and 65, the
        // letter A.
        value = value * 16 + hexDigitValue(digit);
    }
    return static_cast<wchar_t>(value);
}

int CJsonParser::readDigit() {
    return digitValue(readChar(), true);
}

P<IVariant> CJsonParser::parseNumber() {
    // Digits are kept as narrow characters because from_chars reads those. The number ends at the
    // first unit that does not fit and leaves it to the caller: [012] reads 0, and parseArray then
    // throws at the 1.
    NumberText number;
    if (peekChar() == '-') {
        skipChars(1);
        number.negative = true;
    }
    // After a leading 0 the integer part is over.
    if (isZeroDigit())
        number.integerDigits += static_cast<char>('0' + readDigit());
    else
        while (isDigit())
            number.integerDigits += static_cast<char>('0' + readDigit());
    if (isNextChar('.')) {
        skipChars(1);
        // No digit has to follow the point, nor the e below: 1. and 1e both give 1.
        while (isDigit())
            number.fractionDigits += static_cast<char>('0' + readDigit());
    }
    if (isNextChar('e') || isNextChar('E')) {
        skipChars(1);
        if (isNextChar('-')) {
            skipChars(1);
            number.negativeExponent = true;
        }
        if (isNextChar('+'))
            skipChars(1);
        while (isDigit()) {
            number.exponent = number.exponent * 10 + readDigit();
            // Tested after each digit, so the exponent never exceeds 99999 and cannot overflow
            // however many digits follow.
            if (number.exponent > kMaxExponent)
                throw CJsonParserError("number exponent out of range");
        }
    }
    int64_t integer = 0;
    // The integer form has priority, so 5.0 becomes the integer 5.
    if (toInteger(number, integer))
        return createObject<CVariantInt64>(integer);
    return createObject<CVariantDouble>(toDouble(number));
}

P<IVariant> CJsonParser::parseBoolean() {
    // Both words have at least four units, so reading four is enough to tell them apart; the last
    // letter of "false" is looked at separately.
    wchar_t word[4] = {};
    for (wchar_t& unit : word)
        unit = readChar();
    const std::wstring_view text(word, std::size(word));
    // The comparison is exact, so True is refused although parseValue sends it here. What follows
    // the word is left to the caller, which throws at the x of [truex].
    if (text == L"true")
        return createObject<CVariantBoolean>(true);
    if (text == L"fals" && peekChar() == 'e') {
        skipChars(1);
        return createObject<CVariantBoolean>(false);
    }
    throw CJsonParserError("could not parse boolean value");
}

P<IVariant> CJsonParser::parseNull() {
    try {
        for (const wchar_t letter : std::wstring_view(L"null"))
            expectCharNoCase(letter);
    } catch (const CParseError& error) {
        // A wrong letter and an early end both arrive as CParseError and leave as the JSON error
        // with the same description.
        throw CJsonParserError(error.getDescription());
    }
    return createObject<CVariantNull>();
}

} // namespace tavo
