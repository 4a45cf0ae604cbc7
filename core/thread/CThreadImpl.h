#pragma once

#include "core/thread/CThreadLocalStorageManager.h"
#include "core/thread/IThreadManager.h"
#include "core/thread/KernelHandle.h"

namespace tavo::win32 {

// A Windows thread, started by the constructor. The running thread holds a reference to this object.
class CThreadImpl : public CObject, public virtual IThread {
public:
    explicit CThreadImpl(const ThreadRoutine& routine);

    bool join(int milliseconds) override;
    void setPriority(int level) override;

private:
    static unsigned __stdcall run(void* argument) noexcept;

    P<CThreadLocalStorageManager> storageManager_ = getThreadLocalStorageManager();
    ThreadRoutine routine_;
    KernelHandle handle_;
    unsigned threadId_ = 0;
};

} // namespace tavo::win32
