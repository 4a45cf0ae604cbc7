#include "win32/files/CWin32IconHandleURI.h"

#include <cstdint>

#include "data/values/Scalars.h"

namespace tavo::win32 {
namespace {

String pathOf(HICON handle) {
    // Unsigned, as the icon factory reads it back.
    const auto number = static_cast<int64_t>(reinterpret_cast<uintptr_t>(handle));
    return "/" + CInt64::toString(number);
}

} // namespace

CWin32IconHandleURI::CWin32IconHandleURI(HICON handle) : CURI("winHandle", pathOf(handle)), handle_(handle) {}

CWin32IconHandleURI::~CWin32IconHandleURI() {
    if (const HICON handle = handle_.load())
        DestroyIcon(handle);
}

} // namespace tavo::win32
