#pragma once

#include <cstdint>

#include "core/object/CObject.h"
#include "core/text/String.h"

namespace tavo {

// Fills a printf-style format with arguments that are pushed one at a time, a "*" width or precision before its value:
//
//     CStringFormat format("%s: %08X");
//     format << name;
//     format.doInt(code, false);
//     return format.getResult();
//
// A malformed field, or an argument that does not suit its field, throws CInvalidArgError; the formatter is then of no
// further use. Unlike printf, the argument says whether a decimal is signed, a sign does not count towards the width,
// and length modifiers mean nothing. May be a local; belongs to one thread.
class CStringFormat : public CObject {
public:
    explicit CStringFormat(const String& format);

    // Also fills floating-point and character fields.
    void doInt(int64_t value, bool isSigned);
    // Exponents have three digits: 1e+006.
    void doDouble(double value);
    // Also fills integer fields.
    void doChar(CodePoint codePoint);
    void doString(const String& value);
    CStringFormat& operator<<(const String& value);

    // Throws CInvalidObjectStateError while a field still waits.
    String getResult() const;
    String toString() const override { return getResult(); }

private:
    enum class Kind { None, Integer, FloatingPoint, Character, String };

    struct Field {
        static constexpr int kUnset = -1;

        bool has(char flag) const { return flags.find(flag) != std::string::npos; }

        Kind kind = Kind::None;
        char conversion = 0;
        std::string flags;
        int width = kUnset;
        int precision = kUnset;
        bool widthFromArgument = false;
        bool precisionFromArgument = false;
    };

    static Kind kindOf(CodePoint conversion);

    void goToNextFormatField();
    void parseField();
    bool accept(CodePoint expected);
    int parseNumber();
    void skipLengthModifier();

    std::string formatInteger(int64_t value, bool isSigned) const;
    std::string formatDouble(double value) const;
    String formatString(const String& value) const;
    void fill(const String& text);

    void expect(Kind kind, const char* method) const;
    [[noreturn]] void fail(const char* message, const char* method) const;
    [[noreturn]] void failInvalidFormat() const;

    String format_;
    String::Position cursor_;
    String result_ = L"";
    Field field_;
};

} // namespace tavo
