/*
 * Gathers the calling thread's windows into one set by running two enumerations through the same
 * callback: first the thread's top-level windows, then everything below the parent of the
 * message-only windows.
 */
#include "tests/support/ThreadWindows.h"

#include <cwchar>
#include <iterator>

namespace tavo {
namespace {

struct Listing {
    const wchar_t* className;
    DWORD thread;
    std::set<HWND> windows;
};

BOOL CALLBACK collect(HWND window, LPARAM lParam) {
    Listing& listing = *reinterpret_cast<Listing*>(lParam);
    // Needed for the second pass, since the message-only windows of other threads hang from the
    // same parent. TRUE keeps the enumeration going.
    if (GetWindowThreadProcessId(window, nullptr) != listing.thread)
        return TRUE;
    wchar_t name[256];
    if (!listing.className || (GetClassNameW(window, name, std::size(name)) && _wcsicmp(name, listing.className) == 0))
        listing.windows.insert(window);
    return TRUE;
}

// Windows names the parent of the message-only windows through one of them only.
HWND findMessageParent() {
    const HWND probe = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!probe)
        return nullptr;
    const HWND parent = GetAncestor(probe, GA_PARENT);
    // The probe must go before the caller enumerates that parent's children, or it would be listed
    // as a window of this thread.
    DestroyWindow(probe);
    return parent;
}

} // namespace

std::set<HWND> listThreadWindows(const wchar_t* className) {
    Listing listing{className, GetCurrentThreadId(), {}};
    // Each call takes its list of windows at once.
    EnumThreadWindows(listing.thread, collect, reinterpret_cast<LPARAM>(&listing));
    if (const HWND messageParent = findMessageParent())
        EnumChildWindows(messageParent, collect, reinterpret_cast<LPARAM>(&listing));
    return listing.windows;
}

} // namespace tavo
