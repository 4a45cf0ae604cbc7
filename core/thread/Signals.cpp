#include <windows.h>

#include "core/error/Win32Error.h"
#include "core/object/CGlobalObjFactory.h"
#include "core/object/CObject.h"
#include "core/thread/ISignal.h"
#include "core/thread/KernelHandle.h"

namespace tavo {
namespace win32 {

class CSignalImpl : public CObject, public virtual ISignal {
public:
    CSignalImpl() : handle_(CreateEventW(nullptr, /*bManualReset=*/TRUE, /*bInitialState=*/FALSE, nullptr)) {
        if (!handle_) {
            const DWORD error = GetLastError();
            raiseWin32Error(error, "Error creating event (%ERRORDESC%).");
        }
    }

    void set() override { SetEvent(handle_.get()); }
    void reset() override { ResetEvent(handle_.get()); }
    bool isSet() const override { return wait(0); }

    bool wait(int64_t milliseconds) const override {
        return WaitForSingleObject(handle_.get(), static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
    }

private:
    KernelHandle handle_;
};

class CSignalFactory : public CObject, public virtual ISignalFactory {
public:
    P<ISignal> createSignal() override { return createObject<CSignalImpl>(); }
};

} // namespace win32

P<ISignalFactory> createSignalFactory() {
    return createObject<win32::CSignalFactory>();
}

P<ISignalFactory>& getSignalFactory() {
    return getSingleton<createSignalFactory>();
}

} // namespace tavo
