#pragma once

#include <windows.h>

#include <atomic>

#include "data/uri/CURI.h"

namespace tavo::win32 {

// A winHandle URI that carries a live icon until an icon is loaded from it. It owns the handle: the icon factory takes
// it over with releaseHandle(), and the URI destroys a handle that nobody took. Its text names the handle, so a copy
// or a parsed text refers to the same icon without owning it.
class CWin32IconHandleURI : public CURI {
public:
    explicit CWin32IconHandleURI(HICON handle);
    CWin32IconHandleURI(const CWin32IconHandleURI&) = delete;
    CWin32IconHandleURI& operator=(const CWin32IconHandleURI&) = delete;
    ~CWin32IconHandleURI() override;

    // Hands the handle to the caller, who destroys it. Any thread may call it; one caller gets the handle, the others
    // null.
    HICON releaseHandle() const noexcept { return handle_.exchange(nullptr); }

private:
    mutable std::atomic<HICON> handle_;
};

} // namespace tavo::win32
