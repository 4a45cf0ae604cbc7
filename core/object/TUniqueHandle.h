#pragma once

#include <cstdint>
#include <utility>

namespace tavo {

// Owns a handle of the operating system, or anything else that is a pointer and is ended by one call:
//
//     using FindHandle = TUniqueHandle<HANDLE, FindClose>;
//
// Windows reports a failure sometimes with null and sometimes with INVALID_HANDLE_VALUE; both count as no handle.
template <class Handle, auto close>
class TUniqueHandle {
public:
    TUniqueHandle() noexcept = default;
    explicit TUniqueHandle(Handle handle) noexcept : handle_(handle) {}
    TUniqueHandle(TUniqueHandle&& other) noexcept : handle_(other.detach()) {}
    TUniqueHandle& operator=(TUniqueHandle&& other) noexcept {
        reset(other.detach());
        return *this;
    }
    ~TUniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return isValid(handle_); }

    void reset(Handle handle = nullptr) noexcept {
        if (const Handle old = std::exchange(handle_, handle); isValid(old))
            close(old);
    }

    // Where a function that makes the handle can store it. The present one is closed first.
    Handle* put() noexcept {
        reset();
        return &handle_;
    }

    [[nodiscard]] Handle detach() noexcept { return std::exchange(handle_, nullptr); }

private:
    static bool isValid(Handle handle) noexcept { return handle && reinterpret_cast<intptr_t>(handle) != -1; }

    Handle handle_ = nullptr;
};

} // namespace tavo
