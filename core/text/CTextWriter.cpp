#include "core/text/CTextWriter.h"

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
    else
        text.forEach([this](CodePoint character) { write(character); });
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
