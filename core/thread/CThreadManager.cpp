#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <bit>
#include <limits>

#include "core/object/CGlobalObjFactory.h"
#include "core/thread/CThreadImpl.h"

namespace tavo {
namespace win32 {
namespace {

// 0 when Windows does not tell.
uint64_t getCreationTime(DWORD threadId) {
    const KernelHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId));
    FILETIME creation, exit, kernel, user;
    if (!thread || !GetThreadTimes(thread.get(), &creation, &exit, &kernel, &user))
        return 0;
    return std::bit_cast<uint64_t>(creation);
}

// 0 when Windows does not tell.
DWORD findOldestThread() {
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    DWORD oldest = 0;
    uint64_t earliest = std::numeric_limits<uint64_t>::max();
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (bool more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId())
            continue;
        if (const uint64_t created = getCreationTime(entry.th32ThreadID); created != 0 && created < earliest) {
            earliest = created;
            oldest = entry.th32ThreadID;
        }
    }
    return oldest;
}

} // namespace

class CThreadManager : public CObject, public virtual IThreadManager {
public:
    P<IThread> createThread(const ThreadRoutine& routine) override { return createObject<CThreadImpl>(routine); }
    void yield(bool pause) override { sleep(pause ? 1 : 0); }
    void sleep(int milliseconds) override { Sleep(milliseconds); }
    uint64_t getCurrentThreadId() const override { return GetCurrentThreadId(); }

    bool isMainThread() const override {
        if (mainThreadId_ == 0)
            mainThreadId_ = findOldestThread();
        return mainThreadId_ == GetCurrentThreadId();
    }

private:
    mutable std::atomic<DWORD> mainThreadId_ = 0;
};

} // namespace win32

P<IThreadManager> createThreadManager() {
    return createObject<win32::CThreadManager>();
}

P<IThreadManager>& getThreadManager() {
    return getSingleton<createThreadManager>();
}

} // namespace tavo
