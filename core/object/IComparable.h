#pragma once

#include "core/object/IBase.h"

namespace tavo {

class IComparable : public virtual IBase {
public:
    // Negative, zero or positive as this object sorts before, with or after `other`, which must not be null.
    virtual int compareTo(const IBase* other) const = 0;
};

} // namespace tavo
