#pragma once

#include "core/text/String.h"
#include "data/stream/CMemoryIOStream.h"

// Text as a stream of bytes, and back. One user at a time.
namespace tavo {

// Delivers a copy of a C string's bytes as they are, without terminator or byte-order mark.
class CStringInStream : public TStreamWrapper<CMemoryIOStream>, public CInStreamBase {
public:
    explicit CStringInStream(const char* text);
    explicit CStringInStream(const wchar_t* text);

    int read(void* buffer, int count) override { return inner_->read(buffer, count); }
    int skip(int count) override { return inner_->skip(count); }
    bool isEOF() const override { return inner_->isEOF(); }
};

// Collects bytes for a string. Closing it only changes what isClosed answers.
class CStringOutStream : public TStreamWrapper<CMemoryIOStream>, public COutStreamBase {
public:
    // `blockSize` is the room to start with; 0 selects a default.
    explicit CStringOutStream(int blockSize = 0);

    // All that was written, read as text in the system's code page.
    String getString() const;

    bool isClosed() const override { return closed_; }
    void close() override { closed_ = true; }
    void write(const void* data, int count) override { inner_->write(data, count); }
    void flush() override {}

private:
    bool closed_ = false;
};

} // namespace tavo
