#pragma once

#include <string>

#include "core/error/Errors.h"
#include "data/stream/CPeekableInStream.h"
#include "data/values/Variants.h"

namespace tavo {

// The check takes a base class named in a constructor's initialiser list for an exception left unthrown.
// NOLINTBEGIN(bugprone-throw-keyword-missing)

// What the JSON parser throws when the text breaks its grammar; the character level throws CParseError. The message
// is never localised.
class CJsonParserError : public CError {
public:
    explicit CJsonParserError(const String& message) : CError(message, "JSONParser Error") {}
};

// NOLINTEND(bugprone-throw-keyword-missing)

// Reads UTF-16 code units, in the machine's byte order, from the stream or the text that a parse starts. The first
// operation that finds the input at its end throws CParseError; stream errors pass through, and a text's units answer
// as a stream over them would, positions in bytes included.
class CParserBase : public CObject {
protected:
    // Reads from `stream`, which must not be null, from here on; the others need a stream or a text to read.
    void startReading(IInStream* stream);
    // Reads `units`, which the parser keeps until the next start, from here on.
    void startReading(std::wstring units);

    bool hasMoreChars() const;
    // Does not consume the unit.
    wchar_t peekChar();
    wchar_t readChar();
    // Up to `count` units; fewer only at the end.
    int readChars(wchar_t* units, int count);
    // Appends to `text` the units before the next `first` or `second`, or before the end, and consumes them.
    void readCharsUntil(wchar_t first, wchar_t second, std::wstring& text);
    void skipChars(int count);
    // Consumes one unit, and throws unless it is `expected`.
    void expectChar(wchar_t expected);
    // Either case of a letter.
    void expectCharNoCase(wchar_t expected);
    // Skips tabs, line breaks and blanks, and throws when nothing follows them.
    void skipWhitespace();
    // About the next unit; false at the end.
    bool isZeroDigit();
    bool isDigit();
    bool isNonZeroDigit();
    bool isNextChar(wchar_t unit) { return isNextIn(unit, unit); }
    // -1 for a unit that is no digit, unless `mustBeDigit` makes that throw.
    static int digitValue(wchar_t unit, bool mustBeDigit);

private:
    // Whether the next unit is in `first` to `last`.
    bool isNextIn(wchar_t first, wchar_t last);
    bool isAtEnd() const;
    // In bytes, as the stream counts them.
    int64_t getPosition() const;

    // A caller's stream is read a unit at a time, so that nothing beyond the root value is taken from it. Text held in
    // memory needs no stream: its units are read where they lie, which spares a parse several virtual calls and locks
    // for every unit.
    P<CPeekableInStream> stream_; // null while a text is read
    std::wstring units_;
    size_t next_ = 0; // the first unit of units_ not yet consumed
};

// Turns JSON text into variants. It skips whatever precedes the first "{" or "[" and never reads beyond the value
// that begins there, and it is lenient in places (null in any case, a lone "-" for 0, numbers such as 012 read up to
// the first digit). A number becomes a CVariantInt64 when its fraction is below 0.00001, its exponent is -1, 0 or 1,
// and the whole number that results is exact and fits 64 bits: 5.000001 gives 5, 5e1 50, but 5e-1 gives the double
// 0.5. Any other number becomes the nearest CVariantDouble. Nesting deeper than kMaxDepth throws.
//
// Every failure throws, CJsonParserError or CParseError, and leaves no tree behind. One parse at a time.
class CJsonParser : public CParserBase {
public:
    static constexpr int kMaxDepth = 512;
    // Beyond it an exponent is refused, as no double needs it.
    static constexpr int kMaxExponent = 9999;

    // The whole resource, decoded as its byte-order mark says, UTF-8 without one. Errors in opening and reading pass
    // through, and a resource too large for an int throws CJsonParserError.
    P<IVariant> parseURI(const IURI* uri);
    // Null for an empty text.
    P<IVariant> parseText(const String& text);
    // From the stream's position on.
    P<IVariant> parseStream(IInStream* stream);

private:
    P<IVariant> parseRoot();
    P<IVariant> parseValue(int depth);
    P<IVariant> parseObject(int depth);
    P<IVariant> parseArray(int depth);
    P<CVariantString> parseString();
    // A string's text; keys need no variant.
    String readString();
    P<IVariant> parseNumber();
    P<IVariant> parseBoolean();
    P<IVariant> parseNull();
    // What follows a backslash: the unit that it stands for.
    wchar_t readEscape();
    wchar_t readUnicodeEscape();
    int readDigit();
};

} // namespace tavo
