#pragma once

#include <windows.h>

#include "core/object/IObjectDestructListener.h"
#include "core/object/TFrailArray.h"

namespace tavo::win32 {

// The class of every message window; each module that links the library registers it under its own handle.
inline constexpr const wchar_t* messageWindowClassName = L"tavo.win32.CMessageWindow.WindowClass";

// An invisible top-level window of the calling thread that turns its messages into calls on listeners, because
// Windows delivers timers and device broadcasts only as window messages. The window belongs to the thread that made
// the object: its messages arrive while that thread dispatches, and the object must die there too.
//
// What a listener throws cannot pass through Windows: it reaches the library's own loop that dispatched the message,
// or else the debugger output.
class CMessageWindow : public CObject {
public:
    class IMessageListener : public virtual IBase {
    public:
        virtual void onMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    };

    // The parent owns the window: destroying it destroys this window too. Throws CError when Windows makes none.
    explicit CMessageWindow(HWND parent);
    ~CMessageWindow() override;

    // Holds no reference: remove the listener before it dies.
    void addMessageListener(IMessageListener* listener);
    // Removes the first entry; false when there is none.
    bool removeMessageListener(IMessageListener* listener);
    // Told, the newest first, when this object is destroyed. Holds no reference: remove the listener before it dies.
    void addDestructListener(IObjectDestructListener* listener);
    bool removeDestructListener(IObjectDestructListener* listener);
    // Null once the window is gone.
    HWND getHandle() const { return handle_; }
    BOOL postMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

    // Tells every listener, the newest first, and answers as DefWindowProcW does.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK messageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    HWND handle_ = nullptr;
    TFrailArray<IMessageListener> messageListeners_;
    TFrailArray<IObjectDestructListener> destructListeners_;
};

// A window without parent.
P<CMessageWindow> makeMessageWindow();

} // namespace tavo::win32
