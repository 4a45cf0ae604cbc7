#pragma once

#include <windows.h>

#include <initializer_list>

#include "core/thread/KernelHandle.h"
#include "win32/system/CService.h"

namespace tavo::win32 {

struct ServiceSetup {
    const wchar_t* dependsOn = nullptr;
    // test_service.exe's, for every start.
    const wchar_t* options = L"";
    // In place of test_service.exe, a program of this name in its folder.
    const wchar_t* program = nullptr;
};

// A service of test_service.exe in the test prefix's service control manager, for as long as the object lives. One
// that an earlier run left behind is removed first. Throws std::runtime_error when Windows refuses a step.
class InstalledService {
public:
    explicit InstalledService(const wchar_t* name, const ServiceSetup& setup = {});
    InstalledService(const InstalledService&) = delete;
    InstalledService& operator=(const InstalledService&) = delete;
    ~InstalledService();

    const wchar_t* name() const { return name_; }
    // Starts it by hand, with test_service.exe's options, and waits until it has left SERVICE_START_PENDING unless it
    // is to hang there.
    void start(std::initializer_list<const wchar_t*> options = {}) const;
    SERVICE_STATUS_PROCESS status() const;
    DWORD state() const { return status().dwCurrentState; }
    // Asks again until the service is in the state, for up to 20 s.
    bool waitFor(DWORD state) const;
    // Makes the service stop, however it was started, and waits until it has.
    void bringDown() const;

private:
    const wchar_t* const name_;
    const bool hangsAtStart_;
    const KernelHandle released_;
    ServiceHandle manager_;
    ServiceHandle service_;
};

} // namespace tavo::win32
