/*
 * Binds each string class to its encoding, translates its constructor arguments into those of
 * CString, and creates the shared empty and null strings. Each getter names its own creation
 * function as the template argument of `getSingleton`, so each encoding has a null string of its
 * own.
 */
#include "core/text/StringClasses.h"

#include "core/object/CGlobalObjFactory.h"
#include "core/text/CharEncodings.h"

namespace tavo {
namespace {

P<IString> createEmptyString() {
    // The literal lives as long as the program, so the string can refer to it without a copy.
    return createObject<CUTF8String>("", kWholeText, kWholeText, StorageMode::Reference);
}

template <class T, class C>
P<IString> createNullString() {
    // This unit is a local, which is why TNullString copies it instead of referring to it. T must
    // suit the data pointer that the constructor of C takes.
    const T emptyText = 0;
    return createObject<TNullString<T, C>>(&emptyText);
}

} // namespace

// The flag after `charCount` is true only when the caller gave no length, which means that the
// text ends at a terminator.
CWCharString::CWCharString(const wchar_t* data, int byteLength, int charCount, StorageMode mode)
    : CString(data, byteLength, charCount, byteLength == kWholeText, getUTF16CharEncoding().get(), mode) {}

CWCharString::CWCharString(const IString* source) : CString(source, getUTF16CharEncoding().get()) {}

CUTF16String::CUTF16String(const void* data, int byteLength, int charCount, StorageMode mode)
    : CString(data, byteLength, charCount, byteLength == kWholeText, getUTF16CharEncoding().get(), mode) {}

CUTF8String::CUTF8String(const void* data, int byteLength, int charCount, StorageMode mode)
    : CString(data, byteLength, charCount, byteLength == kWholeText, getUTF8CharEncoding().get(), mode) {}

CUTF8String::CUTF8String(const IString* source) : CString(source, getUTF8CharEncoding().get()) {}

// A UTF-32 unit is one character, so one number gives both lengths: 5 units of four bytes are 20
// bytes and 5 characters.
CUTF32String::CUTF32String(const CodePoint* data, int unitCount, StorageMode mode)
    : CString(data, unitsToBytes(unitCount, sizeof(CodePoint)), unitCount, unitCount == kWholeText,
              getUTF32CharEncoding().get(), mode) {}

CCPString::CCPString(const void* data, int byteLength, int charCount, StorageMode mode)
    : CString(data, byteLength, charCount, byteLength == kWholeText, getCPCharEncoding().get(), mode) {}

CCPString::CCPString(const IString* source) : CString(source, getCPCharEncoding().get()) {}

// In Latin-1 a byte is a character, so the length serves unchanged as both.
CLatin1String::CLatin1String(const char* data, int length, StorageMode mode)
    : CString(data, length, length, length == kWholeText, getLatin1CharEncoding().get(), mode) {}

CLatin1String::CLatin1String(const IString* source) : CString(source, getLatin1CharEncoding().get()) {}

P<IString>& getEmptyUTF8String() {
    return getSingleton<createEmptyString>();
}

P<IString>& getNullCPString() {
    return getSingleton<createNullString<unsigned char, CCPString>>();
}

P<IString>& getNullLatin1String() {
    return getSingleton<createNullString<char, CLatin1String>>();
}

P<IString>& getNullUTF8String() {
    return getSingleton<createNullString<unsigned char, CUTF8String>>();
}

P<IString>& getNullUTF16String() {
    return getSingleton<createNullString<unsigned char, CUTF16String>>();
}

P<IString>& getNullUTF32String() {
    return getSingleton<createNullString<CodePoint, CUTF32String>>();
}

P<IString>& getNullWCharString() {
    return getSingleton<createNullString<wchar_t, CWCharString>>();
}

} // namespace tavo
