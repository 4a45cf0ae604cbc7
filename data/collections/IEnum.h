#pragma once

#include "core/object/P.h"

namespace tavo {

class IConstEnum : public virtual IBase {
public:
    static constexpr int kUnknownCount = -1;

    virtual bool hasMoreElements() const = 0;
    // Of all elements, not of those left; kUnknownCount when the producer cannot tell.
    virtual int getCount() const = 0;
    // An element may be null. Throws CEndOfEnumError past the end.
    virtual PC<IBase> nextConstElement() = 0;
    virtual void reset() = 0;
};

class IEnum : public virtual IConstEnum {
public:
    virtual P<IBase> nextElement() = 0;
};

} // namespace tavo
