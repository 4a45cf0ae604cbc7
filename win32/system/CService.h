#pragma once

#include <windows.h>

#include "core/object/CObject.h"
#include "core/object/TUniqueHandle.h"
#include "win32/system/IWin32Service.h"

namespace tavo::win32 {

using ServiceHandle = TUniqueHandle<SC_HANDLE, CloseServiceHandle>;

// A Windows service through the service control manager of this machine.
class CService : public CObject, public virtual IWin32Service {
public:
    explicit CService(const String& name);

    bool Start() override;
    bool Stop() override;
    int32_t getState(bool waitForStableState, int32_t timeoutMs) override;
    int32_t isRunning() override;
    int32_t isStopped() override;
    int32_t getLastError() const override { return static_cast<int32_t>(lastError_); }

private:
    int32_t GetRealServiceState(SC_HANDLE service, bool noWait, int32_t timeoutMs);
    // Opens manager_ and service_ with every right, or neither.
    bool openForControl();
    void closeForControl();
    // Stops the running services that depend on this one, in the order Windows lists them: the last started first.
    bool stopDependentServices();
    // Keeps the error, and writes the line with the format's "%d" filled by it.
    void fail(DWORD error, const char* format);
    void fail(DWORD error, const char* format, const String& name);

    const String name_;
    const std::wstring wideName_;
    DWORD lastError_ = 0;
    // Open only while Start or Stop runs.
    ServiceHandle manager_;
    ServiceHandle service_;
};

} // namespace tavo::win32
