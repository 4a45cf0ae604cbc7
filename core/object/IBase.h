#pragma once

#include <typeinfo>

namespace tavo {

class IBase;
class String;

// One link of the list of parts that an aggregate shows to cast(). The list belongs to the aggregate.
struct AggregatePart {
    IBase* part;
    void* reserved;
    const AggregatePart* next;
};

// The root of every interface. Interfaces derive from it, and from each other, virtually, so an object has one IBase.
//
// Objects cross between the host and the plug-in, so the order of the virtual functions of every interface is part of
// the binary contract. A raw pointer, as an argument or a result, never carries a reference; a P does.
class IBase {
public:
    // Runs the destructor of the object's most-derived class, and with bit 0 of `flags` also frees its memory. The
    // object's last release() calls it; nobody else does. One slot, where a virtual destructor would take two.
    virtual void destroyAndDelete(unsigned int flags) = 0;

    // Safe on any thread. The last release destroys the object.
    virtual void addRef() const = 0;
    virtual void release() const = 0;

    // Asked by every cast to `type`; false refuses the cast. An aggregate names its outer object or its parts.
    virtual bool getAggregation(const std::type_info& type, IBase*& outer, const AggregatePart*& parts) const = 0;

    virtual String toString() const = 0;

protected:
    // Objects die through destroyAndDelete(), never by a delete of an interface.
    ~IBase() = default;
};

} // namespace tavo
