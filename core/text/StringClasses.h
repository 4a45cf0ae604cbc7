#pragma once

#include <concepts>

#include "core/text/CString.h"

// A CString for each encoding, and the strings that everybody shares.
//
// A length of kWholeText ends the text at its terminator, and such a charCount has the characters counted. The
// constructors that take an IString convert it, leaving out what they cannot hold ("?" in Latin-1).
namespace tavo {

class CWCharString : public CString {
public:
    CWCharString(const wchar_t* data, int byteLength, int charCount, StorageMode mode);
    explicit CWCharString(const IString* source);
};

class CUTF16String : public CString {
public:
    CUTF16String(const void* data, int byteLength, int charCount, StorageMode mode);
};

class CUTF8String : public CString {
public:
    CUTF8String(const void* data, int byteLength, int charCount, StorageMode mode);
    explicit CUTF8String(const IString* source);
};

class CUTF32String : public CString {
public:
    CUTF32String(const CodePoint* data, int unitCount, StorageMode mode);
};

class CCPString : public CString {
public:
    CCPString(const void* data, int byteLength, int charCount, StorageMode mode);
    explicit CCPString(const IString* source);
};

class CLatin1String : public CString {
public:
    CLatin1String(const char* data, int length, StorageMode mode);
    explicit CLatin1String(const IString* source);
};

// An empty string of class C, whose units are T, that stands for no text at all.
template <class T, class C>
class TNullString final : public C {
    static constexpr bool kTakesOneLength = std::constructible_from<C, const T*, int, StorageMode>;

public:
    explicit TNullString(const T* emptyText) requires kTakesOneLength : C(emptyText, 0, StorageMode::Copy) {}
    explicit TNullString(const T* emptyText) : C(emptyText, 0, 0, StorageMode::Copy) {}

    bool isNull() const override { return true; }
};

P<IString>& getEmptyUTF8String();
P<IString>& getNullCPString();
P<IString>& getNullLatin1String();
P<IString>& getNullUTF8String();
P<IString>& getNullUTF16String();
P<IString>& getNullUTF32String();
P<IString>& getNullWCharString();

} // namespace tavo
