#include <windows.h>

#include "core/error/CException.h"
#include "core/object/CGlobalObjFactory.h"
#include "core/thread/IMutex.h"
#include "core/thread/KernelHandle.h"

namespace tavo {
namespace win32 {

class CMutexImpl : public CObject, public virtual IMutex {
public:
    CMutexImpl() { InitializeCriticalSection(&section_); }
    CMutexImpl(const CMutexImpl&) = delete;
    CMutexImpl& operator=(const CMutexImpl&) = delete;
    ~CMutexImpl() override { DeleteCriticalSection(&section_); }

    void lock() override { EnterCriticalSection(&section_); }
    void unlock() override { LeaveCriticalSection(&section_); }
    bool tryLock(int) override { return TryEnterCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class CGlobalMutexImpl : public CObject, public virtual IMutex {
public:
    explicit CGlobalMutexImpl(const String& name)
        : handle_(CreateMutexW(nullptr, FALSE, name.toWide().c_str())), name_(name) {
        if (!handle_)
            throw CException("Error createing global mutex " + name_);
    }

    void lock() override {
        if (!acquire(INFINITE))
            throw CException("Error locking global mutex " + name_);
    }

    void unlock() override { ReleaseMutex(handle_.get()); }
    bool tryLock(int milliseconds) override { return acquire(static_cast<DWORD>(milliseconds)); }

private:
    // A mutex whose owner ended without unlocking it passes to the waiter all the same.
    bool acquire(DWORD milliseconds) {
        const DWORD result = WaitForSingleObject(handle_.get(), milliseconds);
        return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }

    KernelHandle handle_;
    String name_;
};

class CMutexFactory : public CObject, public virtual IMutexFactory {
public:
    P<IMutex> createMutex() override { return createObject<CMutexImpl>(); }
    P<IMutex> createGlobalMutex(const String& name) override { return createObject<CGlobalMutexImpl>(name); }
};

} // namespace win32

P<IMutexFactory> createMutexFactory() {
    return createObject<win32::CMutexFactory>();
}

P<IMutexFactory>& getMutexFactory() {
    return getSingleton<createMutexFactory>();
}

P<IMutex> createMutex() {
    return getMutexFactory()->createMutex();
}

void initMutex(P<IMutex>& mutex) {
    mutex = createMutex();
}

} // namespace tavo
