#include <windows.h>

#include "core/object/CGlobalObjFactory.h"
#include "core/object/CObject.h"
#include "core/object/TUniqueHandle.h"
#include "core/thread/IWin32DynamicLibrary.h"

namespace tavo {
namespace win32 {

class CDynamicLibrary : public CObject, public virtual IWin32DynamicLibrary {
public:
    explicit CDynamicLibrary(const String& path) : module_(LoadLibraryW(path.toWide().c_str())) {}

    void* getProcAddress(const String& name) const override {
        const String narrow = String::toCP(name);
        return reinterpret_cast<void*>(GetProcAddress(module_.get(), static_cast<const char*>(narrow->getData())));
    }

    bool isLoaded() const override { return static_cast<bool>(module_); }
    HMODULE getModuleHandle() const override { return module_.get(); }

private:
    TUniqueHandle<HMODULE, FreeLibrary> module_;
};

class CDynamicLibraryLoader : public CObject, public virtual IDynamicLibraryLoader {
public:
    P<IDynamicLibrary> load(const String& path) override {
        P<IDynamicLibrary> library = createObject<CDynamicLibrary>(path);
        return library->isLoaded() ? library : nullptr;
    }
};

} // namespace win32

P<IDynamicLibraryLoader> createDynamicLibraryLoader() {
    return createObject<win32::CDynamicLibraryLoader>();
}

P<IDynamicLibraryLoader>& getDynamicLibraryLoader() {
    return getSingleton<createDynamicLibraryLoader>();
}

} // namespace tavo
