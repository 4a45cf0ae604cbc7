#pragma once

#include <cstddef>

namespace tavo {

// Bytes that touch a page which may not be accessed, so that a step outside them crashes the test.
class GuardedBuffer {
public:
    enum class Guard { Behind, Before };

    explicit GuardedBuffer(size_t size, Guard guard = Guard::Behind);
    GuardedBuffer(const void* bytes, size_t size, Guard guard = Guard::Behind);
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    ~GuardedBuffer();

    unsigned char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    unsigned char* pages_;
    unsigned char* data_;
    size_t size_;
};

} // namespace tavo
