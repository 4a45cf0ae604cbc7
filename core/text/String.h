#pragma once

#include <string>
#include <string_view>

#include "core/text/IString.h"

namespace tavo {

struct NullStringTag {};
inline constexpr NullStringTag nullString;

// Text as a value: one reference to an immutable IString, whose operations `->` reaches. It always holds one, so a
// move copies. The null string ("no text") is not the empty string, which a String is by default.
class String {
public:
    using Position = IString::Position;

    String();
    String(const NullStringTag&);
    // A null pointer, here and below, gives a null string.
    String(const IString* string);
    String(const P<IString>& string);
    String(P<IString>&& string);

    // These two refer to their argument for ever: use them for literals only. `char` is the system code page.
    String(const char* literal);
    String(const wchar_t* literal);
    // These copy.
    String(char* text);
    String(wchar_t* text);
    String(CodePoint* text);

    String(const String&) = default;
    String& operator=(const String&) = default;

    // Copies. A length of -1 means up to the terminator.
    static String fromCP(const char* data, int byteLength = -1);
    static String fromCPBuffer(const char* data, int byteLength = -1);
    static String fromLatin1(const char* data, int length = -1);
    static String fromWChar(const wchar_t* data, int length = -1);
    static String fromUTF32Data(const CodePoint* data, int length = -1);
    // UTF-16 copies that end at the first zero character. Null data gives an empty string.
    static String fromUTF16Data(const void* data, int byteLength);
    static String fromUTF8Data(const void* data, int byteLength);
    // Copies of the whole view, zero characters included, in the view's encoding.
    static String fromUTF8(std::string_view text);
    static String fromWide(std::wstring_view text);

    // Take over a terminated buffer from std::malloc.
    static String adoptCP(char* buffer);
    static String adoptWChar(wchar_t* buffer);
    // The buffer must outlive the string and everything cut from it.
    static String referenceWChar(const wchar_t* data, int length);

    // The same text, terminated, in one encoding. Characters that it cannot hold are left out ("?" in Latin-1).
    static String toCP(const String& text);
    static String toLatin1(const String& text);
    static String toUTF8(const String& text);
    static String toUTF16(const String& text);

    // For the standard library, Windows and FFmpeg.
    std::string toStdString() const; // UTF-8
    std::wstring toWide() const;

    IString* get() const { return string_.get(); }
    IString* operator->() const { return get(); }

    bool isNull() const { return string_->isNull(); }
    bool isEmpty() const { return string_->isEmpty(); }
    int getLength() const { return string_->getLength(); }

    // From here on `char` is Latin-1.
    String append(const String& text) const { return string_->append(text.get()); }
    String append(const wchar_t* text) const { return string_->appendUTF16(text); }
    String append(const char* text) const { return string_->appendLatin1(text); }
    String prepend(const wchar_t* text) const { return string_->prependUTF16(text); }
    String prepend(const char* text) const { return string_->prependLatin1(text); }

    String operator+(const String& text) const { return append(text); }
    String operator+(const wchar_t* text) const { return append(text); }
    String operator+(const char* text) const { return append(text); }
    friend String operator+(const wchar_t* left, const String& right) { return right.prepend(left); }
    friend String operator+(const char* left, const String& right) { return right.prepend(left); }
    String& operator+=(const String& text) { return *this = append(text); }
    String& operator+=(const wchar_t* text) { return *this = append(text); }
    String& operator+=(const char* text) { return *this = append(text); }

    String replace(const String& from, const String& to) const { return string_->replace(from.get(), to.get()); }
    String replace(const wchar_t* from, const wchar_t* to) const { return string_->replaceUTF16(from, to); }
    String replace(const char* from, const char* to) const { return string_->replaceLatin1(from, to); }

    String substring(Position from, Position to = IString::kEnd) const { return string_->substring(from, to); }
    String substring(int from, int to = -1) const { return string_->substringFromIndex(from, to); }
    String trim(CodePoint codePoint) const { return string_->trim(codePoint); }
    String toLowerCase() const { return string_->toLowerCase(); }
    String toNullTerminated() const { return string_->toNullTerminated(); }

    // By code point, whatever the encodings. The null string equals the empty one.
    bool operator==(const String& other) const { return string_->equals(other.get()); }
    bool operator<(const String& other) const { return string_->compare(other.get()) < 0; }

private:
    P<IString> string_;
};

} // namespace tavo
