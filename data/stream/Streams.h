#pragma once

#include <cstdint>

#include "core/object/P.h"

// The interfaces through which bytes move: input, output and both, each plain, with markers, or seekable.
//
// Positions, sizes and counts are in bytes, and a negative count throws CInvalidArgError. Reading, writing or moving a
// closed stream throws CStreamClosedError. Each class says for itself whether threads may share it.
namespace tavo {

class IMemoryBlock;
class IOutStream;
class ISignal;
class IURI;

class IStreamBase : public virtual IBase {
public:
    virtual int64_t getPosition() const = 0;
    virtual int64_t getSize() const = 0;
    virtual bool isClosed() const = 0;
    // Closing twice is harmless.
    virtual void close() = 0;
    // Null when the stream has none.
    virtual P<IURI> getURI() const = 0;
};

class IInStream : public virtual IStreamBase {
public:
    // Copies the rest of this stream in steps of `bufferSize` bytes (at least 1), until `cancel` is set. `buffer` and
    // `cancel` may be null. Neither flushes nor closes.
    virtual void copyTo(IOutStream* out, void* buffer, int bufferSize, const ISignal* cancel);

    // Exactly one read. When that is short, throws CEndOfStreamError, and what was read stays consumed.
    virtual int readFully(void* buffer, int count) = 0;
    // Returns the bytes delivered: fewer only at the end, or when a stream that another party feeds has no more yet.
    virtual int read(void* buffer, int count) = 0;
    // The same contract as read.
    virtual int readBytes(void* buffer, int count) = 0;

    // Like the three reads, without delivering.
    virtual int skipFully(int count) = 0;
    virtual int skip(int count) = 0;
    virtual int skipBytes(int count) = 0;

    virtual bool isEOF() const = 0;
};

class IOutStream : public virtual IStreamBase {
public:
    // Like IInStream::copyTo, but sleeps while `in` is not at its end and has nothing yet.
    virtual void copyFrom(IInStream* in, void* buffer, int bufferSize, const ISignal* cancel);

    // Writes all the bytes, or throws.
    virtual void write(const void* data, int count) = 0;
    // Like write; returns `count`.
    virtual int writeBytes(const void* data, int count) = 0;
    virtual void flush() = 0;
};

// Writes as an IOutStream does, but is not one.
class IIOStream : public virtual IInStream {
public:
    virtual void write(const void* data, int count) = 0;
    virtual int writeBytes(const void* data, int count) = 0;
    virtual void flush() = 0;
};

// A remembered position. It serves every stream of the kind that made it.
class IStreamMarker : public virtual IBase {
public:
    // Does nothing.
    virtual void reservedSlot0() = 0;
};

class IResetableStream : public virtual IStreamBase {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    // A marker of another kind of stream throws CCastError, a null one CInvalidArgError.
    virtual void resetToMarker(const IStreamMarker* marker) = 0;
};

// These three repeat the operations of IResetableStream.
class IResetableInStream : public virtual IInStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(const IStreamMarker* marker) = 0;
};

class IResetableOutStream : public virtual IOutStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(const IStreamMarker* marker) = 0;
};

class IResetableIOStream : public virtual IIOStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(const IStreamMarker* marker) = 0;
};

class ISeekableStream : public virtual IResetableStream {
public:
    // From 0 to the size; any other position throws CInvalidArgError, unless the class says otherwise.
    virtual void setPosition(int64_t position) = 0;
    // To the size plus `delta`.
    virtual void seekFromEnd(int64_t delta) = 0;
    virtual void seekRelative(int64_t delta) = 0;
};

// These three repeat the operations of ISeekableStream.
class ISeekableInStream : public virtual IResetableInStream {
public:
    virtual void setPosition(int64_t position) = 0;
    virtual void seekFromEnd(int64_t delta) = 0;
    virtual void seekRelative(int64_t delta) = 0;
};

class ISeekableOutStream : public virtual IResetableOutStream {
public:
    virtual void setPosition(int64_t position) = 0;
    virtual void seekFromEnd(int64_t delta) = 0;
    virtual void seekRelative(int64_t delta) = 0;
};

class ISeekableIOStream : public virtual IResetableIOStream {
public:
    virtual void setPosition(int64_t position) = 0;
    virtual void seekFromEnd(int64_t delta) = 0;
    virtual void seekRelative(int64_t delta) = 0;
};

// Looks ahead without consuming. The same object is also an IInStream.
class IPeekableInStream : public virtual IBase {
public:
    // Continues where the last peek ended, and returns the bytes delivered.
    virtual int peek(void* buffer, int count) = 0;
    // The position of the byte that the next peek delivers.
    virtual int64_t getPeekPosition() const = 0;
    // How far behind the peek position `pattern` first occurs within `lookahead` bytes, or -1. Rewinds the peek
    // afterwards. `cancel` may be null.
    virtual int64_t peekIndexOf(const IMemoryBlock* pattern, int lookahead, const ISignal* cancel) = 0;
    // Rewinds to where peeking began.
    virtual void resetPeek() = 0;
    // Rewinds, and drops every buffered byte.
    virtual void discardPeekBuffer() = 0;
};

} // namespace tavo
