/*
 * Keeps a data stream in a byte vector. Reads and skips all move position_ through skip, which
 * stops at the end of the data, while writes append there and leave position_ alone. The variants
 * that need every byte pass the count through requireAll.
 */
#include "tests/support/CByteVectorStream.h"

#include <algorithm>
#include <string>

#include "data/stream/StreamErrors.h"

namespace tavo {
namespace {

constexpr int kNullStringLength = -1;

int requireAll(int done, int count) {
    if (done < count)
        throw CEndOfStreamError();
    return count;
}

} // namespace

P<IURI> CByteVectorStream::getURI() const {
    return nullptr;
}

int CByteVectorStream::readFully(void* buffer, int count) {
    // When too little is left, the remaining bytes are consumed before the error is thrown.
    return requireAll(read(buffer, count), count);
}

int CByteVectorStream::read(void* buffer, int count) {
    // Taken before skip moves the position.
    const auto first = bytes.begin() + position_;
    const int done = skip(count);
    std::copy_n(first, done, static_cast<uint8_t*>(buffer));
    return done;
}

int CByteVectorStream::skipFully(int count) {
    return requireAll(skip(count), count);
}

int CByteVectorStream::skip(int count) {
    // With 10 bytes, position 8 and a count of 5, this gives 2. A negative count gives 0.
    const int done = std::clamp(count, 0, static_cast<int>(bytes.size()) - position_);
    position_ += done;
    return done;
}

void CByteVectorStream::readString(String& value) {
    const int length = readInt();
    // No bytes follow this length, so the position is already right.
    if (length == kNullStringLength) {
        value = nullString;
        return;
    }
    std::string text(length, '\0');
    readFully(text.data(), length);
    value = String::fromUTF8(text);
}

void CByteVectorStream::write(const void* data, int count) {
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + count);
}

int CByteVectorStream::writeBytes(const void* data, int count) {
    write(data, count);
    return count;
}

void CByteVectorStream::writeString(const String& value) {
    const std::string text = value.toStdString();
    const int length = static_cast<int>(text.size());
    writeInt(value.isNull() ? kNullStringLength : length);
    write(text.data(), length);
}

} // namespace tavo
