#pragma once

#include "core/text/String.h"

namespace tavo {

// A library that stays loaded, and its entry points valid, for as long as this object lives. Safe on any thread.
class IDynamicLibrary : public virtual IBase {
public:
    // Null when the library exports no such name.
    virtual void* getProcAddress(const String& name) const = 0;
    virtual bool isLoaded() const = 0;
};

class IDynamicLibraryLoader : public virtual IBase {
public:
    // A file name is looked for as Windows usually does. Null when the library cannot be loaded.
    virtual P<IDynamicLibrary> load(const String& path) = 0;
};

P<IDynamicLibraryLoader> createDynamicLibraryLoader();
P<IDynamicLibraryLoader>& getDynamicLibraryLoader();

} // namespace tavo
