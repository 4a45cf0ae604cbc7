#include "core/thread/CThreadImpl.h"

#include <process.h>

#include <array>

#include "core/error/Errors.h"
#include "core/error/Win32Error.h"
#include "core/log/DebugOutput.h"

namespace tavo::win32 {
namespace {

constexpr std::array kWindowsPriorities = {
    THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL,  THREAD_PRIORITY_NORMAL,
    THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL,
};

// Builds no text, because the exception may say that memory has run out.
void reportEscaped(const char* description) noexcept {
    debugOutput(L"A thread ended with an exception: ");
    OutputDebugStringA(description);
    debugOutput(L"\n");
}

void callGuarded(const ThreadRoutine& routine) noexcept {
    try {
        routine.call();
    } catch (const std::exception& error) {
        reportEscaped(error.what());
    } catch (...) {
        reportEscaped("unknown");
    }
}

} // namespace

CThreadImpl::CThreadImpl(const ThreadRoutine& routine) : routine_(routine) {
    addRef();
    SetLastError(ERROR_SUCCESS);
    handle_.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run, this, 0, &threadId_)));
    if (handle_)
        return;

    const DWORD error = GetLastError();
    dropReference();
    if (error == ERROR_SUCCESS)
        throw CError("Error creating thread.");
    raiseWin32Error(error, "Error creating thread (%ERRORDESC%).");
}

// 32-bit Windows aligns a new stack to 4 bytes; SSE code wants 16.
[[gnu::force_align_arg_pointer]] unsigned __stdcall CThreadImpl::run(void* argument) noexcept {
    auto thread = P<CThreadImpl>::adopt(static_cast<CThreadImpl*>(argument));
    const P<CThreadLocalStorageManager> storageManager = thread->storageManager_;
    callGuarded(thread->routine_);
    // This may destroy the routine's object, whose destructor may still use thread-local storage.
    thread = nullptr;
    storageManager->removeNode(CThreadLocalStorageManager::kCallingThread);
    return 0;
}

bool CThreadImpl::join(int milliseconds) {
    if (GetCurrentThreadId() == threadId_)
        return false;
    const DWORD result = WaitForSingleObject(handle_.get(), milliseconds > 0 ? milliseconds : INFINITE);
    if (result == WAIT_TIMEOUT)
        throw CError("timeout for thread join reached");
    return result == WAIT_OBJECT_0;
}

void CThreadImpl::setPriority(int level) {
    const bool known = level >= kIdle && level <= kTimeCritical;
    if (!SetThreadPriority(handle_.get(), kWindowsPriorities[known ? level : kNormal]))
        throw CError("Error setting thread priority");
}

} // namespace tavo::win32
