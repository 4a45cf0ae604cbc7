#pragma once

#include <cstdlib>
#include <memory>

#include "core/text/CTextView.h"

namespace tavo {

struct FreeTextBuffer {
    void operator()(void* buffer) const { std::free(buffer); }
};
using TextBuffer = std::unique_ptr<void, FreeTextBuffer>;

// Puts text together in one encoding, leaving out the characters that this cannot hold. A writer without a buffer only
// measures, so that a result is sized, and refused if it is too large, before anything is allocated.
class CTextWriter {
public:
    explicit CTextWriter(ICharEncoding* encoding, void* buffer = nullptr, int capacity = 0);

    void write(CodePoint character);
    // The characters, without the invalid units between them.
    void write(const CTextView& text);
    // The bytes as they are, if the text has the writer's encoding.
    void keep(const CTextView& text);

    // Throws COutOfmemoryException for more than a string can hold.
    int getByteLength() const { return toByteCount(byteLength_); }
    int getLength() const { return static_cast<int>(length_); }
    // Whether no character was left out.
    bool isComplete() const { return complete_; }

private:
    void copy(const CTextView& text);
    // For a text whose units are bytes, in an encoding with wider ones.
    void writeWidened(const CTextView& text);
    void writeAscii(const unsigned char* characters, int count);

    ICharEncoding* encoding_;
    int32_t encodingId_;
    int unitSize_;
    char* buffer_;
    int capacity_;
    int64_t byteLength_ = 0;
    int64_t length_ = 0;
    bool complete_ = true;
};

// A text and the terminated buffer that holds it.
struct OwnedText {
    TextBuffer buffer;
    CTextView view;
};

// Room for the bytes, with the terminator behind them. Throws COutOfmemoryException.
TextBuffer allocateText(int byteLength, int32_t encodingId);

// Calls `compose` with a writer twice: to measure, then to write.
template <class Compose>
OwnedText composeText(ICharEncoding* encoding, Compose compose) {
    CTextWriter measure(encoding);
    compose(measure);
    TextBuffer buffer = allocateText(measure.getByteLength(), encoding->getId());
    CTextWriter writer(encoding, buffer.get(), measure.getByteLength());
    compose(writer);
    const CTextView view(buffer.get(), writer.getByteLength(), writer.getLength(), encoding);
    return {std::move(buffer), view};
}

} // namespace tavo
