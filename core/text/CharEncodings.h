#pragma once

#include "core/object/CObject.h"
#include "core/text/ICharEncoding.h"

// The five encodings that a string can have. None reads or writes outside its buffer, whatever the offset.
namespace tavo {

// All the operations of an encoding, built on a Codec that reads and writes a single character.
template <class Codec>
class TCharEncoding : public CObject, public virtual ICharEncoding {
public:
    int32_t getId() const override;
    const char* getName() const override;
    int getMaxBytesPerChar() const override;
    int encodeChar(CodePoint codePoint, void* buffer, int bufferLength, int offset) const override;
    int getEncodedSize(CodePoint codePoint) const override;
    int getCharSize(const void* data, int byteLength, int offset) const override;
    int countChars(const void* data, int byteLength, int offset) const override;
    int getNullTerminatedLength(const void* data) const override;
    int getByteCountForChars(const void* data, int byteLength, int charCount) const override;
    int findNextCharStart(const void* data, int byteLength, int offset) const override;
    int decodeCharStrict(CodePoint* codePoint, const void* data, int byteLength, int offset) const override;
    int decodeChar(CodePoint* codePoint, const void* data, int byteLength, int offset) const override;
    bool canDecodeBackward() const override;
    int findPreviousCharStart(const void* data, int byteLength, int offset) const override;
    int decodeCharBackwardStrict(CodePoint* codePoint, const void* data, int byteLength, int offset) const override;
    int decodeCharBackward(CodePoint* codePoint, const void* data, int byteLength, int offset) const override;
    int decodeForward(CodePoint* codePoints, int maxCount, int* count, const void* data, int byteLength, int offset,
                      int* offsets) const override;
    int decodeBackward(CodePoint* codePoints, int maxCount, int* count, const void* data, int byteLength, int offset,
                       int* offsets) const override;
};

struct Latin1Codec;
struct UTF8Codec;
struct UTF16Codec;
struct UTF32Codec;
struct CodePageCodec;

extern template class TCharEncoding<Latin1Codec>;
extern template class TCharEncoding<UTF8Codec>;
extern template class TCharEncoding<UTF16Codec>;
extern template class TCharEncoding<UTF32Codec>;
extern template class TCharEncoding<CodePageCodec>;

// Writes "?" for what it cannot hold.
class CLatin1CharEncoding final : public TCharEncoding<Latin1Codec> {};
// Refuses overlong forms and values above U+10FFFF, but lets surrogates through.
class CUTF8CharEncoding final : public TCharEncoding<UTF8Codec> {};
// Little-endian. A lone surrogate is invalid.
class CUTF16CharEncoding final : public TCharEncoding<UTF16Codec> {};
// Little-endian. Every value is valid.
class CUTF32CharEncoding final : public TCharEncoding<UTF32Codec> {};
// Reads each byte as one character of the ANSI code page, and only forwards. Writes the characters that the C locale
// turns into a byte which reads back as the same character.
class CCPCharEncoding final : public TCharEncoding<CodePageCodec> {};

P<CLatin1CharEncoding> createLatin1CharEncoding();
P<CUTF8CharEncoding> createUTF8CharEncoding();
P<CUTF16CharEncoding> createUTF16CharEncoding();
P<CUTF32CharEncoding> createUTF32CharEncoding();
P<CCPCharEncoding> createCPCharEncoding();

P<CLatin1CharEncoding>& getLatin1CharEncoding();
P<CUTF8CharEncoding>& getUTF8CharEncoding();
P<CUTF16CharEncoding>& getUTF16CharEncoding();
P<CUTF32CharEncoding>& getUTF32CharEncoding();
P<CCPCharEncoding>& getCPCharEncoding();

// CUTF8CharEncoding's decodeCharStrict and encodeChar, for callers that have no use for the object.
int utf8DecodeCharStrict(CodePoint* codePoint, const void* data, int byteLength, int offset);
int utf8EncodeChar(CodePoint codePoint, void* buffer, int bufferLength, int offset);
// 1 to 4, or -1 for a byte that leads no sequence.
int utf8SequenceLength(unsigned char leadByte);

// 0 for a byte that means nothing by itself in the ANSI code page.
wchar_t codePageCharToUTF16(char c);

constexpr bool isSurrogate(CodePoint codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// 0 to 15 for a hexadecimal digit of either case, and -1 for any other character.
constexpr int hexDigitValue(CodePoint c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a') + 10;
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A') + 10;
    return -1;
}

} // namespace tavo
