#pragma once

#include <windows.h>

#include <exception>

namespace tavo::win32 {

// An exception cannot pass through Windows' frames on 32 bits, so window procedures catch what their listeners throw.
// While the library itself dispatches a message, inside a CDispatchScope, the first such exception is kept and thrown
// again once DispatchMessageW has returned. Under a loop of the host's it can reach nobody, and goes to the debugger
// output instead.
class CDispatchScope {
public:
    CDispatchScope() noexcept;
    CDispatchScope(const CDispatchScope&) = delete;
    CDispatchScope& operator=(const CDispatchScope&) = delete;
    // Reports an exception that was kept and never thrown.
    ~CDispatchScope();

    void rethrowPending();

    // Whether the calling thread is inside a scope.
    static bool isActive() noexcept;
    // For a catch block of a window procedure.
    static void keepCurrentException() noexcept;

private:
    CDispatchScope* const outer_;
    std::exception_ptr pending_;
};

// TranslateMessage and DispatchMessageW inside a scope, then throws what the window procedure kept.
void dispatchRethrowing(const MSG& message);

// Writes the exception being handled, which nobody can receive, to the debugger output.
void reportLostException(const wchar_t* context) noexcept;

// The WM_QUIT that a step took from the queue, for the loop that should see it.
void postQuitAgain(const MSG& quit) noexcept;

} // namespace tavo::win32
