#include "win32/system/CWindowTimer.h"

#include <utility>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "win32/system/MessageDispatch.h"

namespace tavo::win32 {
namespace {

constexpr UINT_PTR kTimerId = 17;

} // namespace

CWindowTimer::CWindowTimer(HWND parent, int interval) : CMessageWindow(parent) {
    if (interval != 0)
        setInterval(interval);
}

CWindowTimer::~CWindowTimer() {
    stop();
}

void CWindowTimer::setInterval(int milliseconds) {
    // Called by the constructor too, so the error names no object.
    if (milliseconds <= 0)
        throw CInvalidArgError(
            localize("tavo.win32.CWindowTimer.IntervalGEZero", "window timer intervals have to be >=0"), {}, nullptr,
            &typeid(CWindowTimer));
    interval_ = milliseconds;
    if (isRunning())
        start();
}

void CWindowTimer::start() {
    stop();
    // Without a window Windows would make a timer of the thread. A failure leaves the timer stopped.
    if (const HWND window = getHandle())
        timerId_ = SetTimer(window, kTimerId, interval_, nullptr);
}

void CWindowTimer::stop() {
    // A window that Windows destroyed took its timer along.
    if (const UINT_PTR id = std::exchange(timerId_, 0); id != 0 && getHandle())
        KillTimer(getHandle(), id);
    dropWaitingTicks();
}

void CWindowTimer::addListener(ITimerListener* listener) {
    timerListeners_.add(listener);
}

bool CWindowTimer::removeListener(ITimerListener* listener) {
    return timerListeners_.remove(listener);
}

LRESULT CWindowTimer::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER)
        return CMessageWindow::onMessage(message, wParam, lParam);
    if (timerId_ != 0 && wParam == timerId_) {
        dropWaitingTicks();
        timerListeners_.notify([this](ITimerListener& listener) { listener.onTimer(this); });
    }
    return 0;
}

// PeekMessageW hands out a WM_QUIT whatever the filter, and the loop that waits for it must still see it.
void CWindowTimer::dropWaitingTicks() {
    const HWND window = getHandle();
    if (!window)
        return;
    MSG message;
    while (PeekMessageW(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            postQuitAgain(message);
            return;
        }
    }
}

} // namespace tavo::win32
