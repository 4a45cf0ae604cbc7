#pragma once

#include <utility>

namespace tavo::win32 {

// Owns one reference to a COM object, so that no function needs a clean-up path for it:
//
//     TComPointer<IShellFolder> desktop;
//     if (FAILED(SHGetDesktopFolder(desktop.put()))) ...
template <class Interface>
class TComPointer {
public:
    TComPointer() noexcept = default;
    // Takes over the reference that `object` carries.
    explicit TComPointer(Interface* object) noexcept : object_(object) {}
    TComPointer(TComPointer&& other) noexcept : object_(other.detach()) {}
    TComPointer& operator=(TComPointer&& other) noexcept {
        reset(other.detach());
        return *this;
    }
    ~TComPointer() { reset(); }

    Interface* get() const noexcept { return object_; }
    Interface* operator->() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    void reset(Interface* object = nullptr) noexcept {
        if (Interface* const old = std::exchange(object_, object))
            old->Release();
    }

    // Where a function that hands out a reference can store it. The present one is released first.
    Interface** put() noexcept {
        reset();
        return &object_;
    }
    // For the functions that hand it out as void**.
    void** putVoid() noexcept { return reinterpret_cast<void**>(put()); }

    [[nodiscard]] Interface* detach() noexcept { return std::exchange(object_, nullptr); }

private:
    Interface* object_ = nullptr;
};

} // namespace tavo::win32
