#pragma once

#include <utility>

#include "core/object/IBase.h"

namespace tavo {

// A pointer that owns a reference only when it is strong. A frail one is not told when its object dies.
template <class T>
class PFrail {
public:
    PFrail() noexcept = default;
    PFrail(T* object, bool strong) noexcept : object_(object), strong_(strong) {
        if (owns())
            base()->addRef();
    }
    PFrail(const PFrail& other) noexcept : PFrail(other.object_, other.strong_) {}
    PFrail(PFrail&& other) noexcept : object_(std::exchange(other.object_, nullptr)), strong_(other.strong_) {}

    ~PFrail() {
        if (owns())
            base()->release();
    }

    // Like P, stores the new pointer before it releases the old one.
    PFrail& operator=(PFrail other) noexcept {
        std::swap(object_, other.object_);
        std::swap(strong_, other.strong_);
        return *this;
    }

    // The flag keeps its value.
    void reset() noexcept { *this = PFrail(nullptr, strong_); }
    void resetInterface() noexcept { reset(); }

    bool isStrong() const noexcept { return strong_; }
    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

private:
    bool owns() const noexcept { return object_ && strong_; }
    const IBase* base() const noexcept { return object_; }

    T* object_ = nullptr;
    bool strong_ = true;
};

} // namespace tavo
