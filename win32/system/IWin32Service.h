#pragma once

#include <cstdint>

#include "core/object/IBase.h"
#include "core/object/P.h"
#include "core/text/String.h"

namespace tavo::win32 {

// Controls one Windows service of this machine, named by its service name, through the service control manager.
//
// No operation throws and none logs. A failure answers false, or kNoState for a state; getLastError() then tells the
// Windows error of the failed step, and a line about it goes to the debugger output. Start and Stop keep handles in the
// object while they run, so one thread at a time may use an object; separate objects, even of one service, may be used
// at once.
class IWin32Service : public virtual IBase {
public:
    // What getState() answers when it could not read the state. Every other answer is Windows' dwCurrentState, from
    // SERVICE_STOPPED (1) to SERVICE_PAUSED (7).
    static constexpr int32_t kNoState = 0;
    // What isRunning() and isStopped() answer.
    enum Answer : int32_t { kUnknown = 0, kYes = 1, kNo = 2 };

    // True when the service runs now, or ran already. A paused service is stopped first and started again. Waits up
    // to 30 s for a pending state to settle, and as long again for the start; a service still pending after the first
    // wait answers false with ERROR_SERVICE_ALREADY_RUNNING (1056).
    virtual bool Start() = 0;
    // True when the service is stopped now, or was already. The running services that depend on it are stopped first.
    // Waits as Start does.
    virtual bool Stop() = 0;
    // With `waitForStableState`, a pending state is read again, at least a second apart, until the service runs, is
    // paused or has stopped, or `timeoutMs` (at least 1000) have passed; that last answers the pending state and sets
    // the last error to ERROR_SERVICE_REQUEST_TIMEOUT (1053).
    virtual int32_t getState(bool waitForStableState, int32_t timeoutMs) = 0;
    // Both read the state without waiting. A pending state counts as running, not as stopped.
    virtual int32_t isRunning() = 0;
    virtual int32_t isStopped() = 0;
    // The Windows error of the last step that failed, 0 while none has.
    virtual int32_t getLastError() const = 0;
};

// Nothing is asked of Windows until an operation is called, so a service that does not exist makes an object too.
P<IWin32Service> makeService(const String& name);

} // namespace tavo::win32
