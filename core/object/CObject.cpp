#include "core/object/CObject.h"

#include "core/object/Atomic.h"
#include "core/object/Cast.h"
#include "core/text/String.h"

namespace tavo {
namespace {

// So far from 0 that references taken and dropped by the destructors cannot destroy the object again.
constexpr int32_t kCountWhileDying = -1000000;

} // namespace

void CReferencable::addRef() const {
    atomicIncrement(count_);
}

void CReferencable::release() const {
    if (dropReference()) {
        count_ = kCountWhileDying;
        deleteThis();
    }
}

void CReferencable::deleteThis() const {
    delete this;
}

bool CReferencable::dropReference() const {
    return !atomicDecrementIsNonZero(count_);
}

void CObject::destroyAndDelete(unsigned int flags) {
    if (flags & 1U)
        delete this;
    else
        this->~CObject(); // the destructor is virtual: the most-derived class's runs
}

String CObject::toString() const {
    return getTypeName(typeid(*this)) + " object";
}

} // namespace tavo
