#pragma once

#include <windows.h>

namespace zel2::ffmpeg {

// A lock, not recursive, whose owner can wait for a change. It is taken for every item that passes between the
// threads, so it is built of what needs no kernel object.
class CMonitor {
public:
    void lock() { AcquireSRWLockExclusive(&lock_); }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }

    // Gives up the lock meanwhile. False when the time ran out; true need not mean that anything has changed.
    bool wait(DWORD milliseconds = INFINITE) { return SleepConditionVariableSRW(&changed_, &lock_, milliseconds, 0); }
    void notify() { WakeAllConditionVariable(&changed_); }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
};

} // namespace zel2::ffmpeg
