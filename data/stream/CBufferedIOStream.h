#pragma once

#include <deque>

#include "data/memory/IMemoryManager.h"
#include "data/stream/StreamBases.h"

namespace tavo {

// A first-in, first-out queue of bytes. Reads never wait, and it takes no lock.
//
// Closing refuses nothing: it tells the reader that the stream ends once the queue is empty.
class CBufferedIOStream : public CObject, public CInStreamBase, public COutStreamBase {
public:
    // Each write takes one block from `manager`, or from the heap when that is null.
    explicit CBufferedIOStream(P<IMemoryManager> manager = nullptr) : manager_(std::move(manager)) {}

    // Queues the block itself: its bytes are read as they are by then. Bytes added to it later are not queued, and
    // bytes cut from it are passed over.
    virtual void appendBlock(const IMemoryBlock* block);
    virtual void clear();

    int64_t getPosition() const override { return 0; }
    // The bytes that wait to be read.
    int64_t getSize() const override { return size_; }
    bool isClosed() const override { return closed_; }
    void close() override { closed_ = true; }
    P<IURI> getURI() const override { return nullptr; }

    int read(void* buffer, int count) override { return consume(static_cast<char*>(buffer), count); }
    int skip(int count) override { return consume(nullptr, count); }
    bool isEOF() const override { return closed_ && queue_.empty(); }

    void write(const void* data, int count) override;
    void flush() override {}

private:
    // What is left to read of a block.
    struct Piece {
        PC<IMemoryBlock> block;
        int begin;
        int end;
    };

    // Skips when `buffer` is null.
    int consume(char* buffer, int count);

    const P<IMemoryManager> manager_;
    std::deque<Piece> queue_;
    int64_t size_ = 0;
    bool closed_ = false;
};

} // namespace tavo
