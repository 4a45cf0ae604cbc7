/*
 * Chooses a string class, a storage mode and a null string for each kind of input, and converts
 * texts between encodings and to standard strings. The factories create their strings through
 * `make`, the encoding conversions go through `convert`, and the standard strings come from
 * `toStandard`. Where a null pointer is checked for, the shared null string takes its place, so
 * that `string_` can be used without a test.
 */
#include "core/text/String.h"

#include "core/text/CharEncodings.h"
#include "core/text/StringClasses.h"

namespace tavo {
namespace {

template <class C, class... Args>
P<IString> make(Args... args) {
    return createObject<C>(args...);
}

template <class C>
String convert(const String& text, int32_t encodingId, P<IString>& (*getNull)()) {
    // Text that is already in the encoding is only terminated, not converted. A null string in
    // another encoding is swapped for the null string of this one, so that "no text" survives the
    // conversion.
    if (text->hasEncodingId(encodingId))
        return text.toNullTerminated();
    return text.isNull() ? getNull() : make<C>(text.get());
}

template <class Unit>
std::basic_string<Unit> toStandard(const CTextView& text, ICharEncoding* encoding) {
    // The first writer has no buffer and only measures; the second fills a string of just that
    // size. Writers count in bytes, so with a two-byte `wchar_t` a length of 6 makes 3 units.
    CTextWriter measure(encoding);
    measure.keep(text);
    std::basic_string<Unit> result(measure.getByteLength() / sizeof(Unit), 0);
    CTextWriter(encoding, result.data(), measure.getByteLength()).keep(text);
    return result;
}

String toWideUpToZero(const String& text) {
    // Passing the bare pointer drops the length, so the copy ends at the first zero: "ab\0cd"
    // becomes "ab". The pointer from `c_str` is never null, which is why null data ends up as an
    // empty string and not as the null string.
    return String::fromWChar(text.toWide().c_str());
}

} // namespace

String::String() : string_(getEmptyUTF8String()) {}

String::String(const NullStringTag&) : string_(getNullUTF8String()) {}

String::String(const IString* string) : String(P<IString>(const_cast<IString*>(string))) {}

String::String(const P<IString>& string) : String(string.makeCopy()) {}

// The two constructors above delegate to this one, which replaces a null pointer.
String::String(P<IString>&& string) : string_(std::move(string)) {
    if (!string_)
        string_ = getNullUTF8String();
}

String::String(const char* literal)
    : string_(literal ? make<CCPString>(literal, kWholeText, kWholeText, StorageMode::Reference)
                      : getNullUTF8String()) {}

String::String(const wchar_t* literal)
    : string_(literal ? make<CWCharString>(literal, kWholeText, kWholeText, StorageMode::Reference)
                      : getNullWCharString()) {}

// A writable array prefers this overload to the `const char*` one, so its text is copied, while a
// literal is only referred to.
String::String(char* text) : String(fromCP(text)) {}

String::String(wchar_t* text) : String(fromWChar(text)) {}

String::String(CodePoint* text) : String(fromUTF32Data(text)) {}

String String::fromCP(const char* data, int byteLength) {
    return data ? make<CCPString>(data, byteLength, kWholeText, StorageMode::Copy) : getNullCPString();
}

String String::fromCPBuffer(const char* data, int byteLength) {
    return fromCP(data, byteLength);
}

String String::fromLatin1(const char* data, int length) {
    return data ? make<CLatin1String>(data, length, StorageMode::Copy) : getNullLatin1String();
}

String String::fromWChar(const wchar_t* data, int length) {
    if (!data)
        return getNullWCharString();
    // The class wants bytes and the caller gives units, so the length is converted.
    return make<CWCharString>(data, unitsToBytes(length, sizeof(wchar_t)), kWholeText, StorageMode::Copy);
}

String String::fromUTF32Data(const CodePoint* data, int length) {
    return data ? make<CUTF32String>(data, length, StorageMode::Copy) : getNullUTF32String();
}

String String::fromUTF16Data(const void* data, int byteLength) {
    // Referring to the data is enough here, since the text is copied before the call returns.
    return toWideUpToZero(make<CUTF16String>(data, byteLength, kWholeText, StorageMode::Reference));
}

String String::fromUTF8Data(const void* data, int byteLength) {
    return toWideUpToZero(make<CUTF8String>(data, byteLength, kWholeText, StorageMode::Reference));
}

String String::fromUTF8(std::string_view text) {
    return make<CUTF8String>(text.data(), toByteCount(text.size()), kWholeText, StorageMode::Copy);
}

// A view need not be terminated, so its length is passed on explicitly; this also keeps zero
// characters inside the text.
String String::fromWide(std::wstring_view text) {
    const int byteLength = unitsToBytes(toByteCount(text.size()), sizeof(wchar_t));
    return make<CWCharString>(text.data(), byteLength, kWholeText, StorageMode::Copy);
}

String String::adoptCP(char* buffer) {
    return make<CCPString>(buffer, kWholeText, kWholeText, StorageMode::Adopt);
}

String String::adoptWChar(wchar_t* buffer) {
    return make<CWCharString>(buffer, kWholeText, kWholeText, StorageMode::Adopt);
}

String String::referenceWChar(const wchar_t* data, int length) {
    return make<CWCharString>(data, unitsToBytes(length, sizeof(wchar_t)), kWholeText, StorageMode::Reference);
}

String String::toCP(const String& text) {
    return convert<CCPString>(text, ICharEncoding::kCodePage, getNullCPString);
}

String String::toLatin1(const String& text) {
    return convert<CLatin1String>(text, ICharEncoding::kLatin1, getNullLatin1String);
}

String String::toUTF8(const String& text) {
    return convert<CUTF8String>(text, ICharEncoding::kUTF8, getNullUTF8String);
}

String String::toUTF16(const String& text) {
    return convert<CWCharString>(text, ICharEncoding::kUTF16, getNullWCharString);
}

std::string String::toStdString() const {
    return toStandard<char>(get(), getUTF8CharEncoding().get());
}

std::wstring String::toWide() const {
    return toStandard<wchar_t>(get(), getUTF16CharEncoding().get());
}

} // namespace tavo
