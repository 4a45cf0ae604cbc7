#include "data/stream/Base64Streams.h"

#include <algorithm>
#include <string>

#include "core/error/ByteCount.h"
#include "data/memory/ByteText.h"

namespace tavo {
namespace {

constexpr int kPooledBufferSize = 0x100000;
constexpr int kSourceReadSize = 1024;
constexpr int kInvalidDigit = 0x80;

P<CMemoryIOStream> newBuffer(const P<IMemoryManager>& manager) {
    P<CMemoryIOStream> buffer = newMemoryIOStream(manager ? manager->getMemoryBlock(kPooledBufferSize) : nullptr);
    buffer->truncate();
    return buffer;
}

void decodeInPlace(IMemoryBlock& block) {
    auto* const begin = static_cast<char*>(block.getData());
    const char* const end = std::find(begin, begin + block.getSize(), '\0');
    char* out = begin;
    for (const char* in = begin; in != end;) {
        uint32_t bits = 0;
        int digits = 0;
        for (; digits < 4 && in != end; ++digits) {
            const int value = base64Value(*in++);
            bits |= (value < 0 ? kInvalidDigit : value) << (18 - 6 * digits);
        }
        for (int i = 0; i < digits - 1; ++i)
            *out++ = static_cast<char>(bits >> (16 - 8 * i));
    }
    block.setSize(static_cast<int>(out - begin));
}

} // namespace

CBase64OutStream::CBase64OutStream(P<IOutStream> target, const P<IMemoryManager>& manager)
    : TStreamWrapper(std::move(target)), collected_(newBuffer(manager)) {}

CBase64OutStream::~CBase64OutStream() {
    try {
        if (!inner_->isClosed())
            CBase64OutStream::flush();
    } catch (...) {
        // There is nobody left to tell.
    }
}

void CBase64OutStream::close() {
    if (collected_->getSize() > flushedSize_)
        flush();
    inner_->close();
}

void CBase64OutStream::flush() {
    const P<IMemoryBlock> block = collected_->getMemoryBlock();
    std::string text = encodeBase64(static_cast<const uint8_t*>(block->getConstData()), block->getSize()).toStdString();
    while (text.ends_with('='))
        text.pop_back();
    inner_->write(text.c_str(), toByteCount(int64_t{1} + std::ssize(text)));
    inner_->flush();
    flushedSize_ = block->getSize();
}

CBase64InStream::CBase64InStream(P<IInStream> source, const P<IMemoryManager>& manager)
    : TStreamWrapper(std::move(source)), buffer_(newBuffer(manager)) {}

int CBase64InStream::consume(char* buffer, int count) {
    requireNotNegative(count, "count", "CBase64InStream::read");
    int done = 0;
    while (done < count && !isEOF()) {
        if (buffer_->isEOF())
            refill();
        const int step = buffer ? buffer_->read(buffer + done, count - done) : buffer_->skip(count - done);
        done += step;
        delivered_ += step;
    }
    return done;
}

// When the source throws, the text so far is kept for the next attempt.
void CBase64InStream::refill() {
    if (std::exchange(isDecoded_, false))
        buffer_->truncate();
    buffer_->copyFrom(inner_.get(), nullptr, kSourceReadSize, nullptr);
    decodeInPlace(*buffer_->getMemoryBlock());
    buffer_->setPosition(0);
    isDecoded_ = true;
}

} // namespace tavo
