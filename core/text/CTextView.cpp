/*
 * Gives text in any encoding one form that copies no characters: a pointer, a byte length, a
 * character count and the encoding that reads them. The constructors all end in the one taking raw
 * data, which measures any length left as kWholeText. Positions pair a character index with a byte
 * offset, so a forward move can scan from a known place. The bytes must outlive the view and its
 * slices.
 */
#include "core/text/CTextView.h"

#include <algorithm>
#include <string_view>

#include "core/error/Errors.h"
#include "core/text/CharEncodings.h"

namespace tavo {
namespace {

// Empty and terminated in every encoding.
constexpr CodePoint kNoText = 0;

template <class T>
CTextView viewSet(const TCharSet<T>& set, ICharEncoding* encoding) {
    const CTextView view(set.chars, unitsToBytes(set.count, sizeof(T)), kWholeText, encoding);
    // Stores the measured count back in the caller's set, in units rather than bytes, so the next
    // view of it need not search for the terminator.
    if (set.count == kWholeText)
        set.count = view.getByteLength() / sizeof(T);
    return view;
}

CTextView viewString(const IString* string) {
    if (!string)
        return "";
    return {string->getData(), string->getByteLength(), string->getLength(), string->getEncoding().get()};
}

} // namespace

void checkCount(int count) {
    if (count < kWholeText)
        throw CInvalidArgError("count", {}, nullptr, &typeid(IString));
}

int unitsToBytes(int count, int unitSize) {
    checkCount(count);
    // kWholeText passes through unscaled, as it is a marker and not a size. The product is 64-bit
    // so that it cannot overflow before toByteCount gets it.
    return count == kWholeText ? kWholeText : toByteCount(int64_t{count} * unitSize);
}

int getUnitSize(int32_t encodingId) {
    if (encodingId == ICharEncoding::kUTF32)
        return sizeof(char32_t);
    return encodingId == ICharEncoding::kUTF16 ? sizeof(char16_t) : sizeof(char);
}

// The encoding must not be null even if data is, because its id is read first. Null data leaves an
// empty view on kNoText.
CTextView::CTextView(const void* data, int byteLength, int length, ICharEncoding* encoding)
    : encoding_(encoding),
      encodingId_(encoding->getId()),
      unitSize_(getUnitSize(encodingId_)),
      data_(static_cast<const char*>(data ? data : &kNoText)),
      byteLength_(0),
      length_(0) {
    // Checking the smaller value covers both.
    checkCount(std::min(byteLength, length));
    if (!data)
        return;
    // An explicit byte length is rounded down to whole units: 7 bytes become 6 in UTF-16 and 4 in
    // UTF-32.
    byteLength_ = byteLength == kWholeText ? encoding->getNullTerminatedLength(data) : byteLength & -unitSize_;
    length_ = length == kWholeText ? encoding->countChars(data, byteLength_, 0) : length;
}

CTextView::CTextView(const IString* string) : CTextView(viewString(string)) {}

CTextView::CTextView(const wchar_t* utf16) : CTextView(utf16, kWholeText, kWholeText, getUTF16CharEncoding().get()) {}

CTextView::CTextView(const char* latin1) : CTextView(latin1, kWholeText, kWholeText, getLatin1CharEncoding().get()) {}

// Points at the caller's variable, so a view of a temporary must not be kept beyond the full
// expression.
CTextView::CTextView(const CodePoint& character)
    : CTextView(&character, sizeof character, 1, getUTF32CharEncoding().get()) {}

CTextView::CTextView(const IString::UTF16Set& set) : CTextView(viewSet(set, getUTF16CharEncoding().get())) {}

CTextView::CTextView(const IString::Latin1Set& set) : CTextView(viewSet(set, getLatin1CharEncoding().get())) {}

CTextView::CTextView(const IString::UTF32Set& set) : CTextView(viewSet(set, getUTF32CharEncoding().get())) {}

bool CTextView::isAscii() const {
    return unitSize_ == 1 && std::all_of(data_, data_ + byteLength_, [](unsigned char c) { return c < kAsciiEnd; });
}

bool CTextView::hasSameBytes(const CTextView& other) const {
    return encodingId_ == other.encodingId_ &&
           std::string_view(data_, byteLength_) == std::string_view(other.data_, other.byteLength_);
}

CTextView::Position CTextView::clamp(Position position) const {
    const bool inside = position.charIndex >= 0 && position.charIndex < length_ && position.byteOffset >= 0 &&
                        position.byteOffset < byteLength_;
    return inside ? position : getEnd();
}

CTextView::Position CTextView::getPositionAt(int index) const {
    // An offset of -1 marks a position past the end; index == length_ is still valid.
    if (index == IString::kEnd.charIndex || index > length_)
        return {index, -1};
    if (index >= 0 && isFixedWidth())
        return {index, index * unitSize_};
    return {index, encoding_->getByteCountForChars(data_, byteLength_, index)};
}

CTextView::Position CTextView::movePosition(Position position, int count) const {
    if (count == 0)
        return position;
    const int64_t origin = position.isFound() ? position.charIndex : length_;
    const int index = static_cast<int>(std::min<int64_t>(origin + count, INT32_MAX));
    // Backward moves are resolved from the start of the text.
    if (count < 0 || index > length_)
        return getPositionAt(index);
    const Position start = clamp(position);
    // The slice makes the offset relative to start: from {2, 4}, moving 3 characters that take 6
    // bytes gives {5, 10}.
    const int distance = slice(start, getEnd()).getPositionAt(count).byteOffset;
    return {index, distance < 0 ? -1 : start.byteOffset + distance};
}

CTextView CTextView::slice(Position from, Position to) const {
    // A reversed range becomes an empty slice at from.
    if (to.charIndex < from.charIndex || to.byteOffset < from.byteOffset)
        to = from;
    CTextView part = *this;
    part.data_ += from.byteOffset;
    part.byteLength_ = to.byteOffset - from.byteOffset;
    part.length_ = to.charIndex - from.charIndex;
    return part;
}

bool CTextView::previous(Position& position) const {
    if (position.charIndex == 0)
        return false;
    // The code page offers no backward decoding, but each of its bytes is a character.
    CodePoint character = 0;
    const int start = isFixedWidth() || !encoding_->canDecodeBackward()
                          ? position.byteOffset - unitSize_
                          : encoding_->decodeCharBackward(&character, data_, byteLength_, position.byteOffset);
    // On failure the caller's position stays unchanged.
    if (start < 0)
        return false;
    position = {position.charIndex - 1, start};
    return true;
}

} // namespace tavo
