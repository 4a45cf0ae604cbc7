#include "core/text/CTextWriter.h"

#include <algorithm>
#include <cstring>

#include "core/error/Errors.h"

namespace tavo {

CTextWriter::CTextWriter(ICharEncoding* encoding, void* buffer, int capacity)
    : encoding_(encoding),
      encodingId_(encoding->getId()),
      unitSize_(getUnitSize(encodingId_)),
      buffer_(static_cast<char*>(buffer)),
      capacity_(capacity) {}

void CTextWriter::write(CodePoint character) {
    const int offset = static_cast<int>(byteLength_);
    const bool isAscii = character < CTextView::kAsciiEnd;
    const int size = isAscii ? unitSize_ : encoding_->getEncodedSize(character);
    // Only the code page can want more room than was measured: the host may change the C locale in between.
    if (size == 0 || (buffer_ && size > capacity_ - offset)) {
        complete_ = false;
        return;
    }
    if (buffer_ && isAscii)
        std::memcpy(buffer_ + offset, &character, size); // all the encodings are little-endian
    else if (buffer_)
        encoding_->encodeChar(character, buffer_, capacity_, offset);
    byteLength_ += size;
    ++length_;
}

void CTextWriter::write(const CTextView& text) {
    // The code page decodes characters that it cannot encode, so its bytes prove nothing.
    const bool isValidAsItIs =
        text.getEncodingId() == encodingId_ && encodingId_ != ICharEncoding::kCodePage && text.isFixedWidth();
    if (isValidAsItIs || (unitSize_ == 1 && text.isAscii()))
        copy(text);
    else if (unitSize_ > 1 && getUnitSize(text.getEncodingId()) == 1)
        writeWidened(text);
    else
        text.forEach([this](CodePoint character) { write(character); });
}

// Text in bytes is mostly ASCII, whose runs need no decoding one character at a time; the rest is read as forEach
// reads it.
void CTextWriter::writeWidened(const CTextView& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.getData());
    const int byteLength = text.getByteLength();
    CTextView::Position position;
    for (CodePoint character = 0;;) {
        int end = position.byteOffset;
        while (end < byteLength && bytes[end] < CTextView::kAsciiEnd)
            ++end;
        const int count = end - position.byteOffset;
        writeAscii(bytes + position.byteOffset, count);
        position = {position.charIndex + count, end};
        if (!text.next(position, character))
            return;
        write(character);
    }
}

// As write does for each of them: what does not fit is left out.
void CTextWriter::writeAscii(const unsigned char* characters, int count) {
    int written = count;
    if (buffer_) {
        written = static_cast<int>(std::clamp<int64_t>((capacity_ - byteLength_) / unitSize_, 0, count));
        char* out = buffer_ + byteLength_;
        if (unitSize_ == sizeof(char16_t)) {
            for (int index = 0; index < written; ++index) {
                const char16_t unit = characters[index];
                std::memcpy(out + index * sizeof unit, &unit, sizeof unit);
            }
        } else {
            for (int index = 0; index < written; ++index) {
                const CodePoint character = characters[index];
                std::memcpy(out + index * unitSize_, &character, unitSize_);
            }
        }
        complete_ = complete_ && written == count;
    }
    byteLength_ += int64_t{written} * unitSize_;
    length_ += written;
}

void CTextWriter::keep(const CTextView& text) {
    if (text.getEncodingId() == encodingId_)
        copy(text);
    else
        write(text);
}

void CTextWriter::copy(const CTextView& text) {
    if (buffer_ && text.getByteLength() > capacity_ - byteLength_) {
        complete_ = false;
        return;
    }
    if (buffer_)
        std::memcpy(buffer_ + byteLength_, text.getData(), text.getByteLength());
    byteLength_ += text.getByteLength();
    length_ += text.getLength();
}

TextBuffer allocateText(int byteLength, int32_t encodingId) {
    const size_t terminatorSize = getUnitSize(encodingId);
    TextBuffer buffer(std::malloc(byteLength + terminatorSize));
    if (!buffer)
        throw COutOfmemoryException(nullString, byteLength);
    std::memset(static_cast<char*>(buffer.get()) + byteLength, 0, terminatorSize);
    return buffer;
}

} // namespace tavo
