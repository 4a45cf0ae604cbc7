#include "win32/system/CMessageWindow.h"

#include <utility>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "win32/system/MessageDispatch.h"

// The linker's name for the start of this module's image.
extern "C" IMAGE_DOS_HEADER __ImageBase; // NOLINT(bugprone-reserved-identifier)

namespace tavo::win32 {
namespace {

// The window procedure is code of this module. Registered under the module's own handle, the class of a host and
// that of a plug-in never share it, so none outlives the code it calls.
HINSTANCE getOwnModule() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

// Fails harmlessly when the class is registered already.
void registerWindowClass(WNDPROC windowProc) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = getOwnModule();
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW));
    windowClass.lpszClassName = messageWindowClassName;
    RegisterClassW(&windowClass);
}

// Fails harmlessly while a window of the class remains, so the last window to go takes the class with it, at the
// latest when the module is unloaded.
void unregisterWindowClass() {
    UnregisterClassW(messageWindowClassName, getOwnModule());
}

// A window of another thread cannot be destroyed here, and the code of its procedure may be unloaded soon. Windows'
// own procedure takes over, and destroys the window on its thread.
void abandonWindow(HWND window) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    PostMessageW(window, WM_CLOSE, 0, 0);
}

} // namespace

CMessageWindow::CMessageWindow(HWND parent) {
    registerWindowClass(&messageWindowProc);
    handle_ =
        CreateWindowExW(0, messageWindowClassName, L"", WS_POPUP, 0, 0, 0, 0, parent, nullptr, getOwnModule(), nullptr);
    if (!handle_) {
        unregisterWindowClass();
        throw CError(localize("tavo.gui.win32.CreateWindowError", "Error creating window."));
    }
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CMessageWindow::~CMessageWindow() {
    // Nothing may leave a destructor: a listener's exception goes where one from a message would.
    try {
        destructListeners_.notify([&](IObjectDestructListener& listener) { listener.onObjectDestruct(this); });
    } catch (...) {
        CDispatchScope::keepCurrentException();
    }
    if (const HWND window = std::exchange(handle_, nullptr)) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
            DestroyWindow(window);
        else
            abandonWindow(window);
    }
    unregisterWindowClass();
}

void CMessageWindow::addMessageListener(IMessageListener* listener) {
    messageListeners_.add(listener);
}

bool CMessageWindow::removeMessageListener(IMessageListener* listener) {
    return messageListeners_.remove(listener);
}

void CMessageWindow::addDestructListener(IObjectDestructListener* listener) {
    destructListeners_.add(listener);
}

bool CMessageWindow::removeDestructListener(IObjectDestructListener* listener) {
    return destructListeners_.remove(listener);
}

BOOL CMessageWindow::postMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return PostMessageW(handle_, message, wParam, lParam);
}

LRESULT CMessageWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    messageListeners_.notify([&](IMessageListener& listener) { listener.onMessage(message, wParam, lParam); });
    return DefWindowProcW(handle_, message, wParam, lParam);
}

// 32-bit Windows may call with a stack aligned to 4 bytes; SSE code wants 16.
[[gnu::force_align_arg_pointer]] LRESULT CALLBACK CMessageWindow::messageWindowProc(HWND window, UINT message,
                                                                                    WPARAM wParam, LPARAM lParam) {
    // Nothing is stored while CreateWindowExW runs, nor after the object has let go of the window.
    if (auto* const object = reinterpret_cast<CMessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return object->receive(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CMessageWindow::receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // A listener may drop the last other reference, or the owner may destroy the window meanwhile.
    const P<CMessageWindow> self(this);
    LRESULT result = 0;
    try {
        result = onMessage(message, wParam, lParam);
    } catch (...) {
        CDispatchScope::keepCurrentException();
    }
    // Destroyed by Windows, with its owner say: the handle may soon name another window.
    if (message == WM_NCDESTROY && handle_ == window) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        handle_ = nullptr;
    }
    return result;
}

P<CMessageWindow> makeMessageWindow() {
    return createObject<CMessageWindow>(nullptr);
}

} // namespace tavo::win32
