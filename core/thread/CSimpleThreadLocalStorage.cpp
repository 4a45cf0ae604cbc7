#include <windows.h>

#include "core/error/Errors.h"
#include "core/object/CGlobalObjFactory.h"
#include "core/thread/ISimpleThreadLocalStorage.h"

namespace tavo {
namespace win32 {

class CSimpleThreadLocalStorage : public CObject, public virtual ISimpleThreadLocalStorage {
public:
    CSimpleThreadLocalStorage() {
        if (index_ == TLS_OUT_OF_INDEXES)
            throw CError("Error allocating thread-local storage");
    }
    CSimpleThreadLocalStorage(const CSimpleThreadLocalStorage&) = delete;
    ~CSimpleThreadLocalStorage() override { TlsFree(index_); }

    void setValue(void* value) override { TlsSetValue(index_, value); }
    void* getValue() const override { return TlsGetValue(index_); }

private:
    const DWORD index_ = TlsAlloc();
};

class CSimpleThreadLocalStorageFactory : public CObject, public virtual ISimpleThreadLocalStorageFactory {
public:
    P<ISimpleThreadLocalStorage> createStorage() override { return createObject<CSimpleThreadLocalStorage>(); }
};

} // namespace win32

P<ISimpleThreadLocalStorageFactory> createSimpleThreadLocalStorageFactory() {
    return createObject<win32::CSimpleThreadLocalStorageFactory>();
}

P<ISimpleThreadLocalStorageFactory>& getSimpleThreadLocalStorageFactory() {
    return getSingleton<createSimpleThreadLocalStorageFactory>();
}

} // namespace tavo
