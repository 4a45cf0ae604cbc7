#pragma once

#include "core/object/P.h"

namespace tavo {

// A lock that its owning thread may take again. Take it with CMutexLock.
class IMutex : public virtual IBase {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // True when the calling thread now owns the mutex. Only a global mutex waits.
    virtual bool tryLock(int milliseconds) = 0;
};

class IMutexFactory : public virtual IBase {
public:
    virtual P<IMutex> createMutex() = 0;
    // Shared with every process that uses the same name.
    virtual P<IMutex> createGlobalMutex(const String& name) = 0;
};

P<IMutexFactory> createMutexFactory();
P<IMutexFactory>& getMutexFactory();

// A new mutex for this process.
P<IMutex> createMutex();
void initMutex(P<IMutex>& mutex);

// Owns a mutex until the end of the block.
class [[nodiscard]] CMutexLock {
public:
    explicit CMutexLock(IMutex* mutex) : mutex_(mutex) { mutex_->lock(); }
    explicit CMutexLock(const P<IMutex>& mutex) : CMutexLock(mutex.get()) {}
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;
    ~CMutexLock() { mutex_->unlock(); }

private:
    P<IMutex> mutex_;
};

} // namespace tavo
