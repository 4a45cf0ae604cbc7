#pragma once

#include "core/error/Errors.h"
#include "data/collections/IEnum.h"

namespace tavo {

// An enumeration of nothing; see makeEmptyEnum().
class CEmptyEnum : public CObject, public virtual IEnum {
public:
    bool hasMoreElements() const override { return false; }
    int getCount() const override { return 0; }
    PC<IBase> nextConstElement() override { return nextElement(); }
    void reset() override {}
    P<IBase> nextElement() override { throw CEndOfEnumError(this); }
};

} // namespace tavo
