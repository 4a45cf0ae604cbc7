#pragma once

#include "core/thread/IMutex.h"
#include "data/memory/IMemoryBlock.h"
#include "data/stream/StreamBases.h"

namespace tavo {

// A stream over the bytes of a memory block, which grows as it is written. Threads may share the stream, but its lock
// does not cover other holders of the block. Once closed, it still answers every const function.
class CMemoryIOStream : public CObject,
                        public CIOStreamBase,
                        public virtual ISeekableIOStream,
                        public virtual ISeekableInStream,
                        public virtual ISeekableOutStream,
                        public virtual ISeekableStream {
public:
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() const = 0;
    };

    // Shares `block`, or starts empty when that is null. Copies `uri`.
    explicit CMemoryIOStream(P<IMemoryBlock> block = nullptr, const IURI* uri = nullptr);

    // The block itself, not a copy.
    P<IMemoryBlock> getMemoryBlock() const { return block_; }
    // Empties the stream, even a closed one.
    void truncate();

    int64_t getPosition() const override;
    int64_t getSize() const override;
    bool isClosed() const override;
    void close() override;
    P<IURI> getURI() const override { return uri_; }

    int read(void* buffer, int count) override;
    int skip(int count) override;
    bool isEOF() const override;

    // `data` may lie in the stream's own block.
    void write(const void* data, int count) override;
    void flush() override;

    P<IStreamMarker> createMarker() override;
    void resetToMarker(const IStreamMarker* marker) override;
    void setPosition(int64_t position) override;
    void seekFromEnd(int64_t delta) override;
    void seekRelative(int64_t delta) override;

private:
    class CMarker;

    // These expect the lock to be held.
    void requireOpen() const;
    void seek(int origin, int64_t delta);
    void makeRoom(int end);
    uint8_t* bytes() const { return static_cast<uint8_t*>(block_->getData()); }

    const P<IMutex> mutex_ = createMutex();
    const P<IMemoryBlock> block_;
    const P<IURI> uri_;
    int position_ = 0; // past the size when another holder has shrunk the block
    bool closed_ = false;
};

P<CMemoryIOStream> newMemoryIOStream(P<IMemoryBlock> block = nullptr);

} // namespace tavo
