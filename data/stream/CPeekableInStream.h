#pragma once

#include <vector>

#include "data/stream/StreamBases.h"

namespace tavo {

// Adds look-ahead to any input stream, which is never asked twice for a byte. One reader at a time.
//
// Every read and skip ends the peek under way, as resetPeek does, and so do getPosition and isEOF. Closing closes the
// source; bytes already peeked stay readable.
class CPeekableInStream : public TStreamWrapper<IInStream>, public virtual IInStream, public virtual IPeekableInStream {
public:
    explicit CPeekableInStream(P<IInStream> source) : TStreamWrapper(std::move(source)) {}

    int64_t getPosition() const override;

    // Each takes what was peeked first, and the rest from the source's function of the same name.
    int readFully(void* buffer, int count) override { return readWith(&IInStream::readFully, buffer, count); }
    int read(void* buffer, int count) override { return readWith(&IInStream::read, buffer, count); }
    int readBytes(void* buffer, int count) override { return readWith(&IInStream::readBytes, buffer, count); }
    int skipFully(int count) override { return skipWith(&IInStream::skipFully, count); }
    int skip(int count) override { return skipWith(&IInStream::skip, count); }
    int skipBytes(int count) override { return skipWith(&IInStream::skipBytes, count); }
    bool isEOF() const override;

    int peek(void* buffer, int count) override;
    int64_t getPeekPosition() const override;
    // An empty pattern is found at 0.
    int64_t peekIndexOf(const IMemoryBlock* pattern, int lookahead, const ISignal* cancel) override;
    void resetPeek() override { peeked_ = 0; }
    void discardPeekBuffer() override { begin_ = end_ = peeked_ = 0; }

private:
    int readWith(int (IInStream::*readSource)(void*, int), void* buffer, int count);
    int skipWith(int (IInStream::*skipSource)(int), int count);
    int takeBuffered(int count);
    // Tries to buffer the `count` bytes that lie `offset` behind the read position; returns how many there are.
    int lookAhead(int offset, int count);
    void makeRoom(int count);

    int getBuffered() const { return end_ - begin_; }
    const char* getUnread() const { return buffer_.data() + begin_; }

    std::vector<char> buffer_; // from begin_ to end_: taken from the source, not yet read
    int begin_ = 0;
    int end_ = 0;
    mutable int peeked_ = 0; // how far the peek is ahead of begin_
};

} // namespace tavo
