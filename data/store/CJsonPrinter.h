#pragma once

#include <string>

#include "core/object/CObject.h"
#include "core/text/String.h"

namespace tavo {

class CVariantArray;
class CVariantMap;
class IVariant;

// Writes variants as JSON text: compact on one line, or pretty, a member or element to a line, indented with one tab
// for each level. Object members come in the order of their keys. Doubles keep six significant digits, so the parser
// reads 100.0 back as the integer 100. What JSON cannot hold (NaN, infinities, a null pointer, an object that is no
// variant) is written as null, so the text always parses. One print at a time.
class CJsonPrinter : public CObject {
public:
    explicit CJsonPrinter(bool pretty);

    String print(const IVariant* value);
    // Escapes the backslash, the quote, the control characters below U+0020 (the five that have a letter with it,
    // the others as \u00XX) and half a surrogate pair, which UTF-8 cannot hold; leaves all else.
    static String escape(const String& text);

private:
    void printValue(std::wstring& out, const IVariant* value, int depth) const;
    void printMap(std::wstring& out, const CVariantMap& map, int depth) const;
    void printArray(std::wstring& out, const CVariantArray& array, int depth) const;
    void openContainer(std::wstring& out, wchar_t opening) const;
    // Begins the member or element `index` of an object or an array, whose items stand at `depth`.
    void beginItem(std::wstring& out, int index, int depth) const;
    void closeContainer(std::wstring& out, int depth, wchar_t closing) const;

    bool pretty_;
};

} // namespace tavo
