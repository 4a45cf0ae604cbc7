/*
 * Turns code points into bytes and back for five encodings, each described by a codec: static
 * functions that size, write and strictly read a single character. Templates over the codecs add
 * what these leave to their callers: encode and decodeAt check the bounds first, while decodeNext
 * and decodePrevious step over units that do not decode until one does. The TCharEncoding methods
 * are thin layers over those templates, so a change to a codec's read() reaches searching and
 * decoding alike. No state about a text is kept between calls; the caller carries the offset from
 * one to the next.
 */
#include "core/text/CharEncodings.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/error/Errors.h"
#include "core/object/CGlobalObjFactory.h"

namespace tavo {
namespace {

// Stands for failure where an offset, a size or a byte value is expected. As an offset it is
// refused by fits(), so a failure that is passed on stays a failure.
constexpr int kNone = -1;
constexpr CodePoint kFirstSupplementary = 0x10000;
constexpr CodePoint kLastCodePoint = 0x10FFFF;

// Checks the offset before subtracting, and subtracts instead of adding, so that no sum can
// overflow. With 10 bytes and offset 8, a size of 4 fails because only 2 are left. A size of 0
// asks merely whether the offset lies within the bytes or at their end.
bool fits(int size, int byteLength, int offset) {
    return offset >= 0 && offset <= byteLength && size <= byteLength - offset;
}

// Buffers need not be aligned.
template <class Unit>
CodePoint load(const void* data, int offset) {
    // The unit types are unsigned, so the byte 0xE9 widens to 233 and not to a negative value.
    Unit unit;
    std::memcpy(&unit, static_cast<const char*>(data) + offset, sizeof unit);
    return unit;
}

template <class Unit>
void store(CodePoint value, void* buffer, int offset) {
    // Cuts the value down to the unit without a check. Whether it can be held must be settled
    // before, by sizeOf() or by the codec's write().
    const auto unit = static_cast<Unit>(value);
    std::memcpy(static_cast<char*>(buffer) + offset, &unit, sizeof unit);
}

// What a codec has unless it says otherwise: each unit is a character, and its value is the code point.
//
// read() is called with at least one unit at `offset`, and readBackward() with at least one before it; both are
// strict. write() is called with room for the `size` that sizeOf() gave.
template <class UnitType>
struct UnitCodec {
    using Unit = UnitType;
    static constexpr int kUnitSize = sizeof(Unit);
    // Lets countChars and getByteCountForChars divide and multiply instead of decoding, which is
    // right only for a codec whose read() cannot fail.
    static constexpr bool kFixedWidth = true;
    static constexpr bool kDecodesBackward = true;

    static int maxSize() { return kUnitSize; }
    // A codec that cannot write some character hides this with a version that answers 0, which
    // encode takes as a refusal. The calls are bound at compile time through the Codec parameter,
    // so hiding is enough and nothing is virtual.
    static int sizeOf(CodePoint) { return kUnitSize; }
    static void write(CodePoint codePoint, int, void* buffer, int offset) { store<Unit>(codePoint, buffer, offset); }

    static int read(CodePoint* codePoint, const void* data, int, int offset) {
        *codePoint = load<Unit>(data, offset);
        return offset + kUnitSize;
    }

    static int readBackward(CodePoint* codePoint, const void* data, int offset) {
        *codePoint = load<Unit>(data, offset - kUnitSize);
        return offset - kUnitSize;
    }
};

} // namespace

// The codecs stand outside the unnamed namespace because the header declares them by name to
// instantiate TCharEncoding.
struct Latin1Codec : UnitCodec<uint8_t> {
    static constexpr int32_t kId = ICharEncoding::kLatin1;
    static constexpr const char* kName = "Latin-1";

    static void write(CodePoint codePoint, int, void* buffer, int offset) {
        // sizeOf() stays 1 for such a character, so encodeChar counts the replacement as written:
        // U+00E9 is stored as 0xE9, but U+20AC as a question mark.
        store<Unit>(codePoint <= UINT8_MAX ? codePoint : '?', buffer, offset);
    }
};

struct UTF32Codec : UnitCodec<uint32_t> {
    static constexpr int32_t kId = ICharEncoding::kUTF32;
    static constexpr const char* kName = "UTF-32";
};

struct CodePageCodec : UnitCodec<uint8_t> {
    static constexpr int32_t kId = ICharEncoding::kCodePage;
    static constexpr const char* kName = "CodePage";
    static constexpr bool kDecodesBackward = false;

    // The C locale and the ANSI code page need not agree, and a byte that read back as another character would change
    // the text unnoticed.
    static int byteFor(CodePoint codePoint) {
        char bytes[MB_LEN_MAX];
        // A wchar_t has 16 bits on Windows, so the range is checked before the cast; otherwise
        // U+10041 would be cut to 0x41 and pass for "A". A result other than 1 is a failure or a
        // multibyte character, and both are refused.
        if (codePoint >= kFirstSupplementary || std::wctomb(bytes, static_cast<wchar_t>(codePoint)) != 1)
            return kNone;
        // The cast to Unit keeps the byte 0xFF apart from kNone: as a signed char it would become
        // -1.
        return codePageCharToUTF16(bytes[0]) == codePoint ? static_cast<Unit>(bytes[0]) : kNone;
    }

    // Depends on the C locale at the time of the call and may exceed 1, although sizeOf() accepts
    // only characters of a single byte.
    static int maxSize() { return MB_CUR_MAX; }
    static int sizeOf(CodePoint codePoint) { return byteFor(codePoint) == kNone ? 0 : 1; }
    static void write(CodePoint codePoint, int, void* buffer, int offset) {
        store<Unit>(byteFor(codePoint), buffer, offset);
    }

    static int read(CodePoint* codePoint, const void* data, int, int offset) {
        *codePoint = codePageCharToUTF16(static_cast<const char*>(data)[offset]);
        return offset + 1;
    }
};

struct UTF8Codec : UnitCodec<uint8_t> {
    static constexpr int32_t kId = ICharEncoding::kUTF8;
    static constexpr const char* kName = "UTF-8";
    static constexpr bool kFixedWidth = false;

    static bool isContinuation(CodePoint byte) { return (byte & 0xC0) == 0x80; }

    static int maxSize() { return 4; }

    // Surrogates get 3 bytes like their neighbours. Since read() compares its result with this
    // size, the limits here also decide which sequences are valid.
    static int sizeOf(CodePoint codePoint) {
        if (codePoint < kFirstSupplementary)
            return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3;
        return codePoint <= kLastCodePoint ? 4 : 0;
    }

    static void write(CodePoint codePoint, int size, void* buffer, int offset) {
        static constexpr CodePoint kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
        // Fills the continuation bytes from the last to the first, six bits each, until only the
        // bits of the lead byte remain. U+20AC with size 3 stores 0xAC, then 0x82, and leaves 2,
        // which makes the lead byte 0xE2.
        for (int i = size - 1; i > 0; --i, codePoint >>= 6)
            store<Unit>(0x80 | (codePoint & 0x3F), buffer, offset + i);
        store<Unit>(kLeadBits[size - 1] | codePoint, buffer, offset);
    }

    static int read(CodePoint* codePoint, const void* data, int byteLength, int offset) {
        // The output is set before the sequence is checked, so it holds a value even when kNone is
        // returned. Callers must go by the result.
        const CodePoint lead = *codePoint = load<Unit>(data, offset);
        if (lead < 0x80)
            return offset + 1;
        const int size = utf8SequenceLength(static_cast<Unit>(lead));
        if (size == kNone || !fits(size, byteLength, offset))
            return kNone;
        // The mask drops the length marker from the lead byte: for size 3 it is 0x0F, and 0xE2
        // gives 2. The bytes 0x82 and 0xAC then bring the value to 0x82 and to 0x20AC. In the
        // check at the end, C0 80 fails because it yields 0, whose size is 1 and not 2.
        CodePoint value = lead & (0x7F >> size);
        for (int i = 1; i < size; ++i) {
            const CodePoint byte = load<Unit>(data, offset + i);
            if (!isContinuation(byte))
                return kNone;
            value = value << 6 | (byte & 0x3F);
        }
        *codePoint = value;
        // Neither an overlong form nor a value out of range has the size that writing it would give.
        return sizeOf(value) == size ? offset + size : kNone;
    }

    static int readBackward(CodePoint* codePoint, const void* data, int offset) {
        int start = offset - 1;
        // Stops at the start of the data even if that is a continuation byte; read() then refuses
        // it.
        while (start > 0 && isContinuation(load<Unit>(data, start)))
            --start;
        // Passing `offset` as the length keeps read() from using bytes behind it, so a sequence
        // that is cut by the offset fails.
        const int end = read(codePoint, data, offset, start);
        // Stray continuation bytes are forgiven behind an ASCII character.
        return end == offset || end == start + 1 ? start : kNone;
    }
};

struct UTF16Codec : UnitCodec<uint16_t> {
    static constexpr int32_t kId = ICharEncoding::kUTF16;
    static constexpr const char* kName = "UTF-16";
    static constexpr bool kFixedWidth = false;

    static constexpr int kPairSize = 2 * kUnitSize;
    static constexpr CodePoint kHigh = 0xD800;
    static constexpr CodePoint kLow = 0xDC00;
    static constexpr CodePoint kPayload = 0x3FF;

    // Clearing the ten payload bits leaves 0xDC00 for exactly the units 0xDC00 to 0xDFFF.
    static bool isLow(CodePoint unit) { return (unit & ~kPayload) == kLow; }

    static int maxSize() { return kPairSize; }

    static int sizeOf(CodePoint codePoint) {
        if (codePoint < kFirstSupplementary)
            return isSurrogate(codePoint) ? 0 : kUnitSize;
        return codePoint <= kLastCodePoint ? kPairSize : 0;
    }

    static void write(CodePoint codePoint, int size, void* buffer, int offset) {
        if (size == kUnitSize)
            return store<Unit>(codePoint, buffer, offset);
        // U+1F600 less 0x10000 is 0xF600, whose upper bits are 0x3D, so the pair is D83D DE00. The
        // low half needs no subtraction, since 0x10000 has no bits among the lowest ten.
        store<Unit>(kHigh | (codePoint - kFirstSupplementary) >> 10, buffer, offset);
        store<Unit>(kLow | (codePoint & kPayload), buffer, offset + kUnitSize);
    }

    static int read(CodePoint* codePoint, const void* data, int byteLength, int offset) {
        const CodePoint first = *codePoint = load<Unit>(data, offset);
        if (!isSurrogate(first))
            return offset + kUnitSize;
        // A pair cannot begin with a low surrogate, and a high one at the end of the data has no
        // partner to load.
        if (isLow(first) || !fits(kPairSize, byteLength, offset))
            return kNone;
        const CodePoint second = load<Unit>(data, offset + kUnitSize);
        *codePoint = kFirstSupplementary + ((first & kPayload) << 10 | (second & kPayload));
        // Failing here consumes nothing, so after a lone high surrogate decodeNext tries the
        // second unit by itself: D83D 0041 still yields the "A".
        return isLow(second) ? offset + kPairSize : kNone;
    }

    // A lone high surrogate passes for a character here.
    static int readBackward(CodePoint* codePoint, const void* data, int offset) {
        *codePoint = load<Unit>(data, offset - kUnitSize);
        if (!isLow(*codePoint))
            return offset - kUnitSize;
        const int start = offset - kPairSize;
        return start >= 0 && read(codePoint, data, offset, start) == offset ? start : kNone;
    }
};

namespace {

// Returns the offset behind the character, or the same offset if it cannot be encoded or does not
// fit. Nothing is written in part.
template <class Codec>
int encode(CodePoint codePoint, void* buffer, int bufferLength, int offset) {
    const int size = Codec::sizeOf(codePoint);
    if (size == 0 || !fits(size, bufferLength, offset))
        return offset;
    Codec::write(codePoint, size, buffer, offset);
    return offset + size;
}

template <class Codec>
int decodeAt(CodePoint* codePoint, const void* data, int byteLength, int offset) {
    return fits(Codec::kUnitSize, byteLength, offset) ? Codec::read(codePoint, data, byteLength, offset) : kNone;
}

// Left at its defaults when nothing was found, so that either member can be returned directly as a
// result.
struct ByteRange {
    int start = kNone;
    int end = kNone;
};

template <class Codec>
ByteRange decodeNext(CodePoint* codePoint, const void* data, int byteLength, int offset) {
    // Advances by one unit after a failure, not by the length that a lead byte promised, so a
    // valid character inside a broken sequence is still found. For the UTF-8 bytes FF 41 the
    // result is {1, 2}.
    for (; fits(Codec::kUnitSize, byteLength, offset); offset += Codec::kUnitSize) {
        if (const int end = Codec::read(codePoint, data, byteLength, offset); end != kNone)
            return {offset, end};
    }
    return {};
}

// Where going backwards from `offset` begins. Starting behind an incomplete last unit would misread all the others.
template <class Codec>
int beginBackward(int byteLength, int offset) {
    if (!Codec::kDecodesBackward)
        throw CMethodNotImplementedError();
    // With 7 bytes of UTF-16 the start is at most 6. A negative offset becomes 0, where the
    // backward loops find nothing.
    return std::max(0, std::min(offset, byteLength - byteLength % Codec::kUnitSize));
}

template <class Codec>
int decodePrevious(CodePoint* codePoint, const void* data, int byteLength, int offset) {
    offset = beginBackward<Codec>(byteLength, offset);
    // An offset inside a surrogate pair yields the pair; a UTF-8 sequence has to end before it.
    const int limit = std::is_same_v<Codec, UTF16Codec> ? byteLength : offset;
    // Tries each earlier unit as the start of a character. In the UTF-8 bytes 41 E2 82 AC, offset
    // 4 leads past two continuation bytes to 1, while offset 3 cuts the sequence and leads to 0.
    for (int start = offset - Codec::kUnitSize; start >= 0; start -= Codec::kUnitSize) {
        if (Codec::read(codePoint, data, limit, start) != kNone)
            return start;
    }
    return kNone;
}

} // namespace

template <class Codec>
int32_t TCharEncoding<Codec>::getId() const {
    return Codec::kId;
}

template <class Codec>
const char* TCharEncoding<Codec>::getName() const {
    return Codec::kName;
}

template <class Codec>
int TCharEncoding<Codec>::getMaxBytesPerChar() const {
    return Codec::maxSize();
}

template <class Codec>
int TCharEncoding<Codec>::encodeChar(CodePoint codePoint, void* buffer, int bufferLength, int offset) const {
    return encode<Codec>(codePoint, buffer, bufferLength, offset);
}

template <class Codec>
int TCharEncoding<Codec>::getEncodedSize(CodePoint codePoint) const {
    return Codec::sizeOf(codePoint);
}

template <class Codec>
int TCharEncoding<Codec>::getCharSize(const void* data, int byteLength, int offset) const {
    CodePoint unused;
    const int end = decodeAt<Codec>(&unused, data, byteLength, offset);
    return end == kNone ? kNone : end - offset;
}

template <class Codec>
int TCharEncoding<Codec>::countChars(const void* data, int byteLength, int offset) const {
    // An offset outside the data counts as 0 characters, and the division ignores an incomplete
    // last unit.
    if (Codec::kFixedWidth)
        return fits(0, byteLength, offset) ? (byteLength - offset) / Codec::kUnitSize : 0;
    CodePoint unused;
    int count = 0;
    // Invalid units are stepped over and not counted: the UTF-8 bytes 41 FF 42 are 2 characters.
    while ((offset = decodeNext<Codec>(&unused, data, byteLength, offset).end) != kNone)
        ++count;
    return count;
}

template <class Codec>
int TCharEncoding<Codec>::getNullTerminatedLength(const void* data) const {
    int length = 0;
    // Compares whole units, so a single zero byte within a UTF-16 unit does not end the text.
    // There is no limit, so the data must contain a terminator. The result is in bytes and
    // excludes it.
    while (load<typename Codec::Unit>(data, length) != 0)
        length += Codec::kUnitSize;
    return length;
}

template <class Codec>
int TCharEncoding<Codec>::getByteCountForChars(const void* data, int byteLength, int charCount) const {
    if (Codec::kFixedWidth) {
        // The product is formed in 64 bits, because 0x40000000 characters of 4 bytes would
        // overflow an int.
        const int64_t size = int64_t{charCount} * Codec::kUnitSize;
        return size <= byteLength ? static_cast<int>(size) : kNone;
    }
    CodePoint unused;
    int offset = 0;
    // Invalid units before a counted character are included in the size: 2 characters of the UTF-8
    // bytes 41 FF 42 take 3 bytes. The result is kNone if the text has fewer characters than asked
    // for.
    for (; charCount > 0 && offset != kNone; --charCount)
        offset = decodeNext<Codec>(&unused, data, byteLength, offset).end;
    return offset;
}

template <class Codec>
int TCharEncoding<Codec>::findNextCharStart(const void* data, int byteLength, int offset) const {
    CodePoint unused;
    // Returns `offset` itself when a character can be decoded there, so a caller that wants the
    // one after it must first move on.
    return decodeNext<Codec>(&unused, data, byteLength, offset).start;
}

template <class Codec>
int TCharEncoding<Codec>::decodeCharStrict(CodePoint* codePoint, const void* data, int byteLength, int offset) const {
    return decodeAt<Codec>(codePoint, data, byteLength, offset);
}

template <class Codec>
int TCharEncoding<Codec>::decodeChar(CodePoint* codePoint, const void* data, int byteLength, int offset) const {
    return decodeNext<Codec>(codePoint, data, byteLength, offset).end;
}

template <class Codec>
bool TCharEncoding<Codec>::canDecodeBackward() const {
    return Codec::kDecodesBackward;
}

template <class Codec>
int TCharEncoding<Codec>::findPreviousCharStart(const void* data, int byteLength, int offset) const {
    CodePoint unused;
    if (!std::is_same_v<Codec, UTF16Codec>)
        return decodePrevious<Codec>(&unused, data, byteLength, offset);
    // Unlike decodePrevious(), this stops at a lone high surrogate.
    int start = kNone;
    // For the units 0041 D83D and offset 4 this answers 2, where decodePrevious would pass over
    // the surrogate and answer 0. A low surrogate without its partner is skipped by both.
    for (int end = beginBackward<Codec>(byteLength, offset); start == kNone && end >= Codec::kUnitSize;
         end -= Codec::kUnitSize)
        start = Codec::readBackward(&unused, data, end);
    return start;
}

template <class Codec>
int TCharEncoding<Codec>::decodeCharBackwardStrict(CodePoint* codePoint, const void* data, int byteLength,
                                                   int offset) const {
    // The comparison refuses a negative offset, one past the end and one behind an incomplete last
    // unit. It comes first so that the code page throws for every offset.
    if (beginBackward<Codec>(byteLength, offset) != offset || offset < Codec::kUnitSize)
        return kNone;
    return Codec::readBackward(codePoint, data, offset);
}

template <class Codec>
int TCharEncoding<Codec>::decodeCharBackward(CodePoint* codePoint, const void* data, int byteLength, int offset) const {
    return decodePrevious<Codec>(codePoint, data, byteLength, offset);
}

template <class Codec>
int TCharEncoding<Codec>::decodeForward(CodePoint* codePoints, int maxCount, int* count, const void* data,
                                        int byteLength, int offset, int* offsets) const {
    int done = 0;
    for (; done < maxCount; ++done) {
        if (offsets)
            offsets[done] = offset;
        const int end = decodeNext<Codec>(&codePoints[done], data, byteLength, offset).end;
        if (end == kNone)
            break;
        offset = end;
    }
    *count = done;
    return offset;
}

template <class Codec>
int TCharEncoding<Codec>::decodeBackward(CodePoint* codePoints, int maxCount, int* count, const void* data,
                                         int byteLength, int offset, int* offsets) const {
    // Checked here as well as in beginBackward, which the loop would not reach for a `maxCount` of
    // 0.
    if (!Codec::kDecodesBackward)
        throw CMethodNotImplementedError();
    int done = 0;
    for (; done < maxCount; ++done) {
        const int start = decodePrevious<Codec>(&codePoints[done], data, byteLength, offset);
        if (start == kNone)
            break;
        offset = start;
        // Unlike in decodeForward, this is the exact start of the character, and it is stored only
        // after a success. The characters come out last first.
        if (offsets)
            offsets[done] = start;
    }
    *count = done;
    return offset;
}

// The member functions are defined only in this source, and the header declares these
// instantiations extern. A new codec needs a line in both places.
template class TCharEncoding<Latin1Codec>;
template class TCharEncoding<UTF8Codec>;
template class TCharEncoding<UTF16Codec>;
template class TCharEncoding<UTF32Codec>;
template class TCharEncoding<CodePageCodec>;

P<CLatin1CharEncoding> createLatin1CharEncoding() {
    return createObject<CLatin1CharEncoding>();
}

// The create function is a template argument, so each encoding has its own getSingleton. Calling a
// create function directly goes past it.
P<CLatin1CharEncoding>& getLatin1CharEncoding() {
    return getSingleton<createLatin1CharEncoding>();
}

P<CUTF8CharEncoding> createUTF8CharEncoding() {
    return createObject<CUTF8CharEncoding>();
}

P<CUTF8CharEncoding>& getUTF8CharEncoding() {
    return getSingleton<createUTF8CharEncoding>();
}

P<CUTF16CharEncoding> createUTF16CharEncoding() {
    return createObject<CUTF16CharEncoding>();
}

P<CUTF16CharEncoding>& getUTF16CharEncoding() {
    return getSingleton<createUTF16CharEncoding>();
}

P<CUTF32CharEncoding> createUTF32CharEncoding() {
    return createObject<CUTF32CharEncoding>();
}

P<CUTF32CharEncoding>& getUTF32CharEncoding() {
    return getSingleton<createUTF32CharEncoding>();
}

P<CCPCharEncoding> createCPCharEncoding() {
    return createObject<CCPCharEncoding>();
}

P<CCPCharEncoding>& getCPCharEncoding() {
    return getSingleton<createCPCharEncoding>();
}

// Uses the same template as the method, so the two cannot drift apart, and needs no encoding
// object to exist.
int utf8DecodeCharStrict(CodePoint* codePoint, const void* data, int byteLength, int offset) {
    return decodeAt<UTF8Codec>(codePoint, data, byteLength, offset);
}

int utf8EncodeChar(CodePoint codePoint, void* buffer, int bufferLength, int offset) {
    return encode<UTF8Codec>(codePoint, buffer, bufferLength, offset);
}

int utf8SequenceLength(unsigned char leadByte) {
    // The leading one bits give the length: 0xE2 has three, a continuation byte has one and 0xF8
    // has five, and the last two lead nothing. Lead bytes such as 0xC0 pass here and are refused
    // by the size check in UTF8Codec::read.
    const int ones = std::countl_one(leadByte);
    return ones == 0 ? 1 : ones >= 2 && ones <= 4 ? ones : kNone;
}

wchar_t codePageCharToUTF16(char c) {
    // A process keeps its code page for life, so Windows is asked once for each byte.
    static const auto units = [] {
        std::array<wchar_t, UCHAR_MAX + 1> table{};
        for (size_t i = 0; i < table.size(); ++i) {
            const char byte = static_cast<char>(i);
            // Each byte is converted by itself, with room for one unit. The call answers 0 on
            // failure, and the entry is then set to 0 whatever the call left in it.
            if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, &byte, 1, &table[i], 1) == 0)
                table[i] = 0;
        }
        return table;
    }();
    // A plain char may be signed, so without the cast 0xE9 would index the table at -23 instead of
    // 233.
    return units[static_cast<unsigned char>(c)];
}

} // namespace tavo
