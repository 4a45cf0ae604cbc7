/*
 * Turns a variant tree into JSON text by walking it recursively and appending to one wide string
 * that is passed down by reference. Maps and arrays go through the same three steps, open, begin
 * item and close, which hold the whole difference between pretty and compact output. Leaves are
 * printed as quoted text or as scalars. The wide string becomes a String at the very end, so
 * escaping works on UTF-16 units.
 */
#include "data/store/CJsonPrinter.h"

#include <cmath>

#include "core/object/Cast.h"
#include "data/values/Scalars.h"
#include "data/values/Variants.h"

namespace tavo {
namespace {

constexpr wchar_t kIndent = L'\t';

bool isHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUnicodeEscape(std::wstring& out, wchar_t unit) {
    static constexpr wchar_t kHexDigits[] = L"0123456789abcdef";
    out += {L'\\',
            L'u',
            kHexDigits[unit >> 12 & 15],
            kHexDigits[unit >> 8 & 15],
            kHexDigits[unit >> 4 & 15],
            kHexDigits[unit & 15]};
}

void appendEscaped(std::wstring& out, const String& text) {
    const std::wstring units = text.toWide();
    for (size_t index = 0; index < units.size(); ++index) {
        // A high unit needs a low one after it, a low unit a high one before it. In the sequence
        // high, high, low the first is escaped and the other two pass as a pair. The flag means
        // nothing for other units, so the test below asks for a surrogate first.
        const wchar_t unit = units[index];
        // UTF-8 cannot hold half a surrogate pair, so the file would lose it.
        const bool paired = isHighSurrogate(unit) ? index + 1 < units.size() && isLowSurrogate(units[index + 1])
                                                  : index > 0 && isHighSurrogate(units[index - 1]);
        if ((isHighSurrogate(unit) || isLowSurrogate(unit)) && !paired) {
            appendUnicodeEscape(out, unit);
            continue;
        }
        switch (unit) {
        case L'\\':
            out += L"\\\\";
            break;
        case L'"':
            out += L"\\\"";
            break;
        case L'\b':
            out += L"\\b";
            break;
        case L'\f':
            out += L"\\f";
            break;
        case L'\n':
            out += L"\\n";
            break;
        case L'\r':
            out += L"\\r";
            break;
        case L'\t':
            out += L"\\t";
            break;
        default:
            // Strict readers refuse the whole text for one raw control character.
            if (unit < 0x20)
                appendUnicodeEscape(out, unit);
            else
                out += unit;
        }
    }
}

void appendQuoted(std::wstring& out, const String& text) {
    out += L'"';
    appendEscaped(out, text);
    out += L'"';
}

// The text of a scalar, or the null string for a value that is none.
String printScalar(const IVariant* value) {
    // An unsigned 64-bit value takes the signed path below: 18446744073709551615 is printed as -1.
    if (const auto* number = cast<CVariantInt32>(value))
        return CInt::toString(number->getValue());
    if (const auto* number = cast<CVariantInt64>(value))
        return CInt64::toString(number->getValue());
    // Read back, its 64 bits are the same.
    if (const auto* number = cast<CVariantUInt64>(value))
        return CInt64::toString(static_cast<int64_t>(number->getValue()));
    if (const auto* boolean = cast<CVariantBoolean>(value))
        return boolean->getValue() ? "true" : "false";
    if (const auto* number = cast<CVariantDouble>(value))
        return std::isfinite(number->getValue()) ? CDouble::toString(number->getValue()) : String("null");
    // The null string tells printValue() to write the word null.
    return nullString;
}

} // namespace

CJsonPrinter::CJsonPrinter(bool pretty) : pretty_(pretty) {}

String CJsonPrinter::print(const IVariant* value) {
    std::wstring out;
    printValue(out, value, 0);
    return String::fromWide(out);
}

String CJsonPrinter::escape(const String& text) {
    std::wstring out;
    appendEscaped(out, text);
    return String::fromWide(out);
}

// The depth is that of the container itself, 0 for the root; its items stand one level deeper and
// its closing bracket at the same level.
void CJsonPrinter::printValue(std::wstring& out, const IVariant* value, int depth) const {
    if (const auto* map = cast<CVariantMap>(value))
        return printMap(out, *map, depth);
    if (const auto* array = cast<CVariantArray>(value))
        return printArray(out, *array, depth);
    if (const auto* text = cast<CVariantString>(value))
        return appendQuoted(out, text->getValue());
    const String scalar = printScalar(value);
    out += scalar.isNull() ? L"null" : scalar.toWide();
}

void CJsonPrinter::printMap(std::wstring& out, const CVariantMap& map, int depth) const {
    openContainer(out, L'{');
    const P<IArray> keys = map.getKeys();
    for (int index = 0; index < keys->getCount(); ++index) {
        const String key = dynamic_cast<IString*>(keys->getAt(index));
        beginItem(out, index, depth + 1);
        appendQuoted(out, key);
        out += pretty_ ? L": " : L":";
        // The pointer that get() returns lives until the end of this statement, so the value stays
        // valid through the whole recursion.
        printValue(out, map.get(key).get(), depth + 1);
    }
    closeContainer(out, depth, L'}');
}

void CJsonPrinter::printArray(std::wstring& out, const CVariantArray& array, int depth) const {
    openContainer(out, L'[');
    for (int index = 0; index < array.getCount(); ++index) {
        beginItem(out, index, depth + 1);
        printValue(out, array.getAt(index).get(), depth + 1);
    }
    closeContainer(out, depth, L']');
}

// Even an empty object or array takes two line breaks, which stored files have.
void CJsonPrinter::openContainer(std::wstring& out, wchar_t opening) const {
    out += opening;
    if (pretty_)
        out += L'\n';
}

// Writes the separator before an item instead of after it, so no comma follows the last one. The
// first item needs no line break, because openContainer() has written it: pretty [1,2] becomes the
// bracket, a line break, a tab and 1, then a comma, a line break, a tab and 2.
void CJsonPrinter::beginItem(std::wstring& out, int index, int depth) const {
    if (index > 0)
        out += pretty_ ? L",\n" : L",";
    if (pretty_)
        out.append(depth, kIndent);
}

// Ends the line of the last item and indents the bracket to the level of its container, so an
// empty root object is a brace, two line breaks and a brace.
void CJsonPrinter::closeContainer(std::wstring& out, int depth, wchar_t closing) const {
    if (pretty_)
        out.append(L"\n").append(depth, kIndent);
    out += closing;
}

} // namespace tavo
