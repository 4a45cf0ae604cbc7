#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

#include "core/object/IBase.h"

namespace tavo {

template <class From, class To>
concept PointerConvertibleTo = std::convertible_to<From*, To*>;

// Owns one reference to an object, or is null.
//
// Whatever replaces the pointer stores the new one before it releases the old, because that release may destroy the
// very place that the new one came from: p = std::move(p->next).
template <class T>
class P {
public:
    constexpr P() noexcept = default;
    constexpr P(std::nullptr_t) noexcept {}
    P(T* object) noexcept : object_(object) {
        if (object_)
            base()->addRef();
    }
    P(const P& other) noexcept : P(other.object_) {}
    P(P&& other) noexcept : object_(other.detach()) {}

    template <PointerConvertibleTo<T> U>
    P(const P<U>& other)
    noexcept : P(other.get()) {}

    template <PointerConvertibleTo<T> U>
    P(P<U>&& other)
    noexcept : object_(other.detach()) {}

    ~P() {
        if (object_)
            base()->release();
    }

    P& operator=(P other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    // Takes over a reference that the caller owns.
    static P adopt(T* object) noexcept {
        P result;
        result.object_ = object;
        return result;
    }

    // Hands the reference to the caller.
    [[nodiscard]] T* detach() noexcept { return std::exchange(object_, nullptr); }

    P makeCopy() const noexcept { return *this; }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    template <class U>
    bool operator==(const P<U>& other) const noexcept {
        return object_ == other.get();
    }
    bool operator==(const T* other) const noexcept { return object_ == other; }

private:
    const IBase* base() const noexcept { return object_; }

    T* object_ = nullptr;
};

template <class T>
using PC = P<const T>;

} // namespace tavo
