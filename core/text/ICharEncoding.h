#pragma once

#include <cstdint>

#include "core/object/IBase.h"

namespace tavo {

using CodePoint = unsigned int;

// Turns code points into bytes and back. Stateless, and so safe on any thread.
//
// Offsets and lengths count bytes, and a result of -1 means none or invalid. Bad input is never an error: the strict
// operations answer -1, the others pass over it. Each module has its own encoding objects, so compare them by id.
class ICharEncoding : public virtual IBase {
public:
    static constexpr int32_t kLatin1 = 0x3154414C;   // "LAT1"
    static constexpr int32_t kUTF8 = 0x38465455;     // "UTF8"
    static constexpr int32_t kUTF16 = 0x36314655;    // "UF16"
    static constexpr int32_t kUTF32 = 0x32334655;    // "UF32"
    static constexpr int32_t kCodePage = 0x47504443; // "CDPG"

    virtual int32_t getId() const = 0;
    virtual const char* getName() const = 0;
    virtual int getMaxBytesPerChar() const = 0;

    // Returns the offset behind the character, or `offset` when it has no room or cannot be encoded.
    virtual int encodeChar(CodePoint codePoint, void* buffer, int bufferLength, int offset) const = 0;
    // 0 when the character cannot be encoded.
    virtual int getEncodedSize(CodePoint codePoint) const = 0;

    virtual int getCharSize(const void* data, int byteLength, int offset) const = 0;
    virtual int countChars(const void* data, int byteLength, int offset) const = 0;
    virtual int getNullTerminatedLength(const void* data) const = 0;
    virtual int getByteCountForChars(const void* data, int byteLength, int charCount) const = 0;
    virtual int findNextCharStart(const void* data, int byteLength, int offset) const = 0;

    // These return the offset behind the decoded character.
    virtual int decodeCharStrict(CodePoint* codePoint, const void* data, int byteLength, int offset) const = 0;
    virtual int decodeChar(CodePoint* codePoint, const void* data, int byteLength, int offset) const = 0;

    // When false, the operations that go backwards throw CMethodNotImplementedError.
    virtual bool canDecodeBackward() const = 0;
    // These return the offset at which the character before `offset` starts.
    virtual int findPreviousCharStart(const void* data, int byteLength, int offset) const = 0;
    virtual int decodeCharBackwardStrict(CodePoint* codePoint, const void* data, int byteLength, int offset) const = 0;
    virtual int decodeCharBackward(CodePoint* codePoint, const void* data, int byteLength, int offset) const = 0;

    // Decode up to maxCount characters and return where they stopped. `offsets` may be null.
    virtual int decodeForward(CodePoint* codePoints, int maxCount, int* count, const void* data, int byteLength,
                              int offset, int* offsets) const = 0;
    virtual int decodeBackward(CodePoint* codePoints, int maxCount, int* count, const void* data, int byteLength,
                               int offset, int* offsets) const = 0;
};

} // namespace tavo
