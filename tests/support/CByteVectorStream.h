#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/object/CObject.h"
#include "data/stream/ISerializable.h"

namespace tavo {

// The data stream that a host would supply: writes append to `bytes`, and reads work through them from the start.
// It may be a local.
//
// Numbers are little-endian, a bool is one byte, and a string is its UTF-8 length (-1 for the null string) and bytes.
class CByteVectorStream : public CObject, public virtual IDataOutStream, public virtual IDataInStream {
public:
    explicit CByteVectorStream(std::vector<uint8_t> content = {}) : bytes(std::move(content)) {}
    explicit CByteVectorStream(std::string_view content) : bytes(content.begin(), content.end()) {}

    int64_t getPosition() const override { return position_; }
    int64_t getSize() const override { return std::ssize(bytes); }
    bool isClosed() const override { return closed_; }
    void close() override { closed_ = true; }
    P<IURI> getURI() const override;

    int readFully(void* buffer, int count) override;
    int read(void* buffer, int count) override;
    int readBytes(void* buffer, int count) override { return read(buffer, count); }
    int skipFully(int count) override;
    int skip(int count) override;
    int skipBytes(int count) override { return skip(count); }
    bool isEOF() const override { return position_ >= getSize(); }

    bool readBool() override { return readValue<uint8_t>() != 0; }
    double readDouble() override { return readValue<double>(); }
    int readInt() override { return readValue<int>(); }
    void readString(String& value) override;

    void write(const void* data, int count) override;
    int writeBytes(const void* data, int count) override;
    void flush() override {}

    void writeBool(bool value) override { write(&value, sizeof value); }
    void writeDouble(double value) override { write(&value, sizeof value); }
    void writeInt(int value) override { write(&value, sizeof value); }
    void writeString(const String& value) override;

    std::vector<uint8_t> bytes;

private:
    template <class T>
    T readValue() {
        T value;
        readFully(&value, sizeof value);
        return value;
    }

    int position_ = 0;
    bool closed_ = false;
};

} // namespace tavo
