#pragma once

#include <cstdint>

#include "core/object/IBase.h"
#include "core/object/P.h"

namespace tavo {

// A reference count. It starts at 1, and that reference belongs to whoever called the constructor.
class CReferencable {
public:
    CReferencable() = default;
    // The count belongs to one object, not to its value.
    CReferencable(const CReferencable&) noexcept {}
    CReferencable& operator=(const CReferencable&) noexcept { return *this; }
    virtual ~CReferencable() = default;

    virtual void addRef() const;
    virtual void release() const;
    virtual void deleteThis() const;

protected:
    // Returns whether that was the last reference.
    bool dropReference() const;

private:
    mutable int32_t count_ = 1;
};

// The base of every concrete class. Objects are made with createObject(); the few that may be locals or members say
// so, and no P may then hold them.
class CObject : public CReferencable, public virtual IBase {
public:
    // Bit 0 of `flags` frees the memory too.
    void destroyAndDelete(unsigned int flags) override;
    void addRef() const override { CReferencable::addRef(); }
    void release() const override { CReferencable::release(); }
    // "class tavo::CArray object"
    String toString() const override;
    bool getAggregation(const std::type_info&, IBase*&, const AggregatePart*&) const override { return true; }
};

template <class T, class... Args>
P<T> createObject(Args&&... args) {
    return P<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace tavo
