#pragma once

#include "win32/system/CMessageWindow.h"

namespace tavo::win32 {

// A message window with a Windows timer, which tells its listeners on each tick. Ticks that pile up while the thread
// is busy come as one. Like the window, it belongs to the thread that made it.
class CWindowTimer : public CMessageWindow {
public:
    class ITimerListener : public virtual IBase {
    public:
        virtual void onTimer(CWindowTimer* timer) = 0;
    };

    // Stopped. An interval of 0 leaves it unset, and Windows' shortest then applies; others as setInterval().
    CWindowTimer(HWND parent, int interval);
    ~CWindowTimer() override;

    // Milliseconds; throws CInvalidArgError for 0 or less and keeps what it had. A running timer goes on at the new
    // interval, and a stopped one stays stopped.
    void setInterval(int milliseconds);
    int getInterval() const { return interval_; }
    // Restarts a running timer.
    void start();
    // Also drops the ticks that are waiting.
    void stop();
    bool isRunning() const { return timerId_ != 0; }

    // Holds no reference: remove the listener before it dies.
    void addListener(ITimerListener* listener);
    bool removeListener(ITimerListener* listener);

    // Every WM_TIMER stops here, answered with 0; only those of this timer are ticks.
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void dropWaitingTicks();

    int interval_ = 0;
    UINT_PTR timerId_ = 0;
    TFrailArray<ITimerListener> timerListeners_;
};

} // namespace tavo::win32
