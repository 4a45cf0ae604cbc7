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
    virtual ~IBase() = default;

    // Safe on any thread. The last release destroys the object.
    virtual void addRef() const = 0;
    virtual void release() const = 0;

    // Asked by every cast to `type`; false refuses the cast. An aggregate names its outer object or its parts.
    virtual bool getAggregation(const std::type_info& type, IBase*& outer, const AggregatePart*& parts) const = 0;

    virtual String toString() const = 0;
};

} // namespace tavo
