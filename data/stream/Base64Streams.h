#pragma once

#include "data/memory/IMemoryManager.h"
#include "data/stream/CMemoryIOStream.h"

// Streams of Base64 text that has no padding and ends with a zero byte, unlike that of encodeBase64. Both hold the
// whole text in memory, which comes from `manager` if there is one, and close the stream they wrap. One user at a time.
namespace tavo {

// Collects bytes until it is flushed. Every flush writes the text of all the bytes since construction, and so does the
// destructor unless the target is closed. The destructor cannot report a failure: close the stream to learn of one.
class CBase64OutStream : public TStreamWrapper<IOutStream>, public COutStreamBase {
public:
    explicit CBase64OutStream(P<IOutStream> target, const P<IMemoryManager>& manager = nullptr);
    ~CBase64OutStream() override;

    // Flushes first if bytes have come since the last flush. When that throws, the target is not closed.
    void close() override;
    void write(const void* data, int count) override { collected_->write(data, count); }
    void flush() override;

private:
    const P<CMemoryIOStream> collected_;
    int64_t flushedSize_ = 0;
};

// The first read or skip takes all of the source. Characters outside the alphabet, padding included, give wrong bytes
// and no error.
class CBase64InStream : public TStreamWrapper<IInStream>, public CInStreamBase {
public:
    explicit CBase64InStream(P<IInStream> source, const P<IMemoryManager>& manager = nullptr);

    // Counts decoded bytes.
    int64_t getPosition() const override { return delivered_; }
    // Unknown.
    int64_t getSize() const override { return -1; }

    // Unlike other streams' forms, these two come up short without throwing.
    int readFully(void* buffer, int count) override { return read(buffer, count); }
    int skipFully(int count) override { return skip(count); }

    int read(void* buffer, int count) override { return consume(static_cast<char*>(buffer), count); }
    int skip(int count) override { return consume(nullptr, count); }
    bool isEOF() const override { return buffer_->isEOF() && inner_->isEOF(); }

private:
    // Skips when `buffer` is null.
    int consume(char* buffer, int count);
    void refill();

    const P<CMemoryIOStream> buffer_;
    bool isDecoded_ = false; // until then, buffer_ collects text
    int64_t delivered_ = 0;
};

} // namespace tavo
