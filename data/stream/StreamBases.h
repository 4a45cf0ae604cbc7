#pragma once

#include "core/object/CObject.h"
#include "data/stream/StreamErrors.h"
#include "data/stream/Streams.h"
#include "data/uri/IURI.h"

// The operations that streams have in common, for those who implement one.
namespace tavo {

// Builds the other reads and skips on read and skip.
class CInStreamBase : public virtual IInStream {
public:
    int readFully(void* buffer, int count) override { return requireAll(read(buffer, count), count); }
    int readBytes(void* buffer, int count) override { return read(buffer, count); }
    int skipFully(int count) override { return requireAll(skip(count), count); }
    int skipBytes(int count) override { return skip(count); }

private:
    static int requireAll(int done, int count) {
        if (done < count)
            throw CEndOfStreamError();
        return count;
    }
};

// Builds writeBytes on write.
class COutStreamBase : public virtual IOutStream {
public:
    int writeBytes(const void* data, int count) override {
        write(data, count);
        return count;
    }
};

// Both of them, for an IIOStream that is also an IOutStream.
class CIOStreamBase : public CInStreamBase, public COutStreamBase, public virtual IIOStream {
public:
    void write(const void* data, int count) override = 0;
    int writeBytes(const void* data, int count) override { return COutStreamBase::writeBytes(data, count); }
    void flush() override = 0;
};

// A stream that keeps another, and answers as that one does wherever it does not override.
template <class Inner>
class TStreamWrapper : public CObject, public virtual IStreamBase {
public:
    int64_t getPosition() const override { return inner_->getPosition(); }
    int64_t getSize() const override { return inner_->getSize(); }
    bool isClosed() const override { return inner_->isClosed(); }
    void close() override { inner_->close(); }
    P<IURI> getURI() const override { return inner_->getURI(); }

protected:
    explicit TStreamWrapper(P<Inner> inner) : inner_(std::move(inner)) {}

    const P<Inner> inner_;
};

} // namespace tavo
