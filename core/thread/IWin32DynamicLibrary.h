#pragma once

#include "core/thread/IDynamicLibrary.h"

struct HINSTANCE__;

namespace tavo::win32 {

// What every library of the default loader can be cast to.
class IWin32DynamicLibrary : public virtual IDynamicLibrary {
public:
    // The HMODULE, which stays this object's.
    virtual HINSTANCE__* getModuleHandle() const = 0;
};

} // namespace tavo::win32
