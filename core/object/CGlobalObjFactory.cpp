#include "core/object/CGlobalObjFactory.h"

#include <windows.h>

#include "core/object/CObject.h"
#include "core/thread/IMutex.h"

namespace tavo {
namespace {

// A destructor that asks for a singleton which is already gone makes it anew, and that one wants releasing too.
// The limit ends the teardown should two destructors keep asking for each other.
constexpr int kTeardownRounds = 4;

constinit CGlobalObjFactory registry;
constinit std::atomic<bool> unloading = false;

// Unlike a critical section it needs no clean-up, so it can outlast every destructor of the module.
class CCreationMutex : public CObject, public virtual IMutex {
public:
    void lock() override {
        if (owner_ != GetCurrentThreadId())
            AcquireSRWLockExclusive(&lock_);
        own();
    }

    void unlock() override {
        if (owner_ != GetCurrentThreadId() || --depth_ > 0)
            return;
        owner_ = 0;
        ReleaseSRWLockExclusive(&lock_);
    }

    bool tryLock(int) override {
        if (owner_ != GetCurrentThreadId() && !TryAcquireSRWLockExclusive(&lock_))
            return false;
        own();
        return true;
    }

private:
    void own() {
        owner_ = GetCurrentThreadId();
        ++depth_;
    }

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::atomic<DWORD> owner_ = 0;
    int depth_ = 0;
};

// True once Windows has killed the other threads, which is before a DLL's statics are destroyed.
bool isProcessEnding() {
    const auto address = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlDllShutdownInProgress");
    return address && reinterpret_cast<BOOLEAN(NTAPI*)()>(reinterpret_cast<void*>(address))();
}

struct Teardown {
    ~Teardown() {
        unloading = true;
        registry.destroyAll();
    }
};

// Made before the module's other statics, and so destroyed after them.
[[gnu::init_priority(101)]] Teardown teardown;

} // namespace

P<IMutex>& getGlobalCreationMutex() {
    struct Holder {
        CCreationMutex mutex;
        P<IMutex> pointer = &mutex;
    };
    alignas(Holder) static std::byte storage[sizeof(Holder)];
    static Holder* const neverDestroyed = new (storage) Holder;
    return neverDestroyed->pointer;
}

CGlobalObjFactory::CreationLock::CreationLock() {
    // At the end the owner may be a thread that Windows has killed, so a creation then goes ahead without the lock.
    IMutex& mutex = *getGlobalCreationMutex();
    if (!mutex.tryLock(0) && !unloading && !isProcessEnding())
        mutex.lock();
}

CGlobalObjFactory::CreationLock::~CreationLock() {
    getGlobalCreationMutex()->unlock();
}

CGlobalObjFactory& CGlobalObjFactory::getInstance() noexcept {
    return registry;
}

void CGlobalObjFactory::enter(IPtrHolder& holder) noexcept {
    holder.older_ = newest_.exchange(&holder);
    holder.filled_.store(true, std::memory_order_release);
}

void CGlobalObjFactory::destroyAll() noexcept {
    for (int round = 0; round < kTeardownRounds; ++round) {
        for (IPtrHolder* holder = newest_.exchange(nullptr); holder;) {
            IPtrHolder* const older = holder->older_;
            holder->filled_ = false;
            holder->destroy();
            holder = older;
        }
    }
}

} // namespace tavo
