#pragma once

#include "core/object/IBase.h"

namespace tavo {

// Told when an object it watches is being destroyed. The object is still whole during the call, but no reference to
// it may be kept beyond it.
class IObjectDestructListener : public virtual IBase {
public:
    virtual void onObjectDestruct(IBase* object) = 0;
};

} // namespace tavo
