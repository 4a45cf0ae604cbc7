/*
 * Carries an exception thrown in a window procedure across DispatchMessageW to the code that
 * dispatched the message. The scopes of a thread form a stack linked through outer_, with
 * innermost at its top. A procedure's catch block stores into the top scope, and
 * dispatchRethrowing() throws from there once Windows has returned.
 */
#include "win32/system/MessageDispatch.h"

#include <utility>

#include "core/log/DebugOutput.h"

namespace tavo::win32 {
namespace {

// The innermost scope of the thread.
thread_local constinit CDispatchScope* innermost = nullptr;

} // namespace

CDispatchScope::CDispatchScope() noexcept : outer_(innermost) {
    innermost = this;
}

// Puts outer_ back unchecked, so scopes must end in the reverse order of their making, as local
// variables do.
CDispatchScope::~CDispatchScope() {
    innermost = outer_;
    if (pending_) {
        try {
            // Thrown only to become the exception being handled, which reportLostException()
            // needs.
            std::rethrow_exception(std::exchange(pending_, nullptr));
        } catch (...) {
            reportLostException(L"A window procedure threw, and the dispatch ended before it could pass that on");
        }
    }
}

void CDispatchScope::rethrowPending() {
    if (pending_)
        std::rethrow_exception(std::exchange(pending_, nullptr));
}

bool CDispatchScope::isActive() noexcept {
    return innermost != nullptr;
}

void CDispatchScope::keepCurrentException() noexcept {
    if (!innermost)
        reportLostException(L"A window procedure threw outside the library's message loop");
    else if (innermost->pending_)
        reportLostException(L"A window procedure threw again before the first exception was passed on");
    else
        innermost->pending_ = std::current_exception();
}

void dispatchRethrowing(const MSG& message) {
    CDispatchScope scope;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    scope.rethrowPending();
}

// Builds no text, because the exception may say that memory has run out.
void reportLostException(const wchar_t* context) noexcept {
    debugOutput(context);
    debugOutput(L": ");
    try {
        // Call this from a catch block only: with no exception being handled, a bare throw ends
        // the program.
        throw;
    } catch (const std::exception& error) {
        OutputDebugStringA(error.what());
    } catch (...) {
        debugOutput(L"unknown exception");
    }
    debugOutput(L"\n");
}

void postQuitAgain(const MSG& quit) noexcept {
    PostQuitMessage(static_cast<int>(quit.wParam));
}

} // namespace tavo::win32
