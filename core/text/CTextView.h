#pragma once

#include <cstring>

#include "core/error/ByteCount.h"
#include "core/text/IString.h"

namespace tavo {

// As a length or a count: up to the terminator, or to the end.
inline constexpr int kWholeText = -1;

// Throws CInvalidArgError for a negative count other than kWholeText.
void checkCount(int count);
// The bytes in `count` units. kWholeText stays.
int unitsToBytes(int count, int unitSize);
// The bytes in one unit, and so in the terminator.
int getUnitSize(int32_t encodingId);

// Encoded text read as code points: the one form in which the string algorithms see a string and every kind of
// argument. It owns nothing. A null pointer is an empty text, and no position leads outside the bytes.
class CTextView {
public:
    using Position = IString::Position;

    static constexpr CodePoint kAsciiEnd = 0x80;

    // Either length may be kWholeText. A last unit that is cut short is no part of the text.
    CTextView(const void* data, int byteLength, int length, ICharEncoding* encoding);
    CTextView(const IString* string);
    CTextView(const wchar_t* utf16);
    CTextView(const char* latin1);
    CTextView(const CodePoint& character);
    // These store the count that they find in the set.
    CTextView(const IString::UTF16Set& set);
    CTextView(const IString::Latin1Set& set);
    CTextView(const IString::UTF32Set& set);

    const char* getData() const { return data_; }
    int getByteLength() const { return byteLength_; }
    int getLength() const { return length_; }
    ICharEncoding* getEncoding() const { return encoding_; }
    int32_t getEncodingId() const { return encodingId_; }
    Position getEnd() const { return {length_, byteLength_}; }

    // Whether each unit is one character, so that indices and offsets convert without decoding.
    bool isFixedWidth() const { return int64_t{length_} * unitSize_ == byteLength_; }
    // Whether the bytes mean the same in all the encodings whose unit is a byte.
    bool isAscii() const;
    bool hasSameBytes(const CTextView& other) const;

    // The end marker, and whatever else lies outside the text, becomes the real end.
    Position clamp(Position position) const;
    // As the operations of IString.
    Position getPositionAt(int index) const;
    Position movePosition(Position position, int count) const;

    // From here on positions must have been clamped.
    CTextView slice(Position from, Position to) const;
    // These move over one character, or answer false and leave the position alone.
    bool next(Position& position, CodePoint& character) const;
    bool previous(Position& position) const;

    template <class Function>
    void forEach(Function function) const {
        CodePoint character = 0;
        for (Position position; next(position, character);)
            function(character);
    }

private:
    static constexpr CodePoint kFirstSurrogate = 0xD800;

    // Returns false when the unit alone may not be the character, and the encoding must be asked.
    bool readPlainUnit(int offset, CodePoint& character) const;

    ICharEncoding* encoding_;
    int32_t encodingId_;
    int unitSize_;
    const char* data_;
    int byteLength_;
    int length_;
};

inline bool CTextView::readPlainUnit(int offset, CodePoint& character) const {
    if (unitSize_ == 1) {
        character = static_cast<unsigned char>(data_[offset]);
        return character < kAsciiEnd;
    }
    if (unitSize_ != sizeof(char16_t))
        return false;
    char16_t unit;
    std::memcpy(&unit, data_ + offset, sizeof unit);
    character = unit;
    return character < kFirstSurrogate;
}

inline bool CTextView::next(Position& position, CodePoint& character) const {
    if (byteLength_ - position.byteOffset < unitSize_)
        return false;
    const int behind = readPlainUnit(position.byteOffset, character)
                           ? position.byteOffset + unitSize_
                           : encoding_->decodeChar(&character, data_, byteLength_, position.byteOffset);
    if (behind < 0)
        return false;
    position = {position.charIndex + 1, behind};
    return true;
}

} // namespace tavo
