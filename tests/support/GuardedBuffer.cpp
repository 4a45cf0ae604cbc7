#include "tests/support/GuardedBuffer.h"

#include <windows.h>

#include <algorithm>
#include <new>

namespace tavo {
namespace {

constexpr size_t kPageSize = 4096;

} // namespace

GuardedBuffer::GuardedBuffer(size_t size, Guard guard) : size_(size) {
    const size_t usable = (size + kPageSize - 1) / kPageSize * kPageSize;
    pages_ = static_cast<unsigned char*>(VirtualAlloc(nullptr, usable + 2 * kPageSize, MEM_RESERVE, PAGE_NOACCESS));
    if (!pages_)
        throw std::bad_alloc();
    if (usable > 0 && !VirtualAlloc(pages_ + kPageSize, usable, MEM_COMMIT, PAGE_READWRITE)) {
        VirtualFree(pages_, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
    data_ = pages_ + kPageSize + (guard == Guard::Behind ? usable - size : 0);
}

GuardedBuffer::GuardedBuffer(const void* bytes, size_t size, Guard guard) : GuardedBuffer(size, guard) {
    std::copy_n(static_cast<const unsigned char*>(bytes), size, data_);
}

GuardedBuffer::~GuardedBuffer() {
    VirtualFree(pages_, 0, MEM_RELEASE);
}

} // namespace tavo
