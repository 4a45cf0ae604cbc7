#include "win32/system/CService.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>

#include "core/log/DebugOutput.h"
#include "core/text/CStringFormat.h"

namespace tavo::win32 {
namespace {

constexpr int32_t kShortestTimeout = 1000;
// How long Start and Stop wait for a state, and how long all dependent services together may take to stop.
constexpr int32_t kControlTimeout = 30000;
constexpr DWORD kShortestPoll = 1000;
constexpr DWORD kLongestPoll = 10000;

void put(CStringFormat& line, const String& text) {
    line << text;
}

void put(CStringFormat& line, int64_t number) {
    line.doInt(number, true);
}

template <class... Args>
void trace(const char* format, const Args&... args) noexcept {
    try {
        CStringFormat line{String(format)};
        (put(line, args), ...);
        debugOutput(line.getResult());
    } catch (...) {
        // The line is not worth failing the control that it reports on.
    }
}

bool isStable(DWORD state) {
    return state == SERVICE_STOPPED || state == SERVICE_RUNNING || state == SERVICE_PAUSED;
}

bool queryStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS& status) {
    DWORD needed = 0;
    return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                                &needed);
}

// A tenth of the hint, as Windows advises, within bounds: a service that gives no hint is not asked in a busy loop.
DWORD pollInterval(DWORD waitHint) {
    return std::clamp(waitHint / 10, kShortestPoll, kLongestPoll);
}

} // namespace

CService::CService(const String& name) : name_(name), wideName_(name.toWide()) {}

int32_t CService::GetRealServiceState(SC_HANDLE service, bool noWait, int32_t timeoutMs) {
    const DWORD start = GetTickCount();
    const auto timeout = static_cast<DWORD>(std::max(timeoutMs, kShortestTimeout));
    if (!service || service == INVALID_HANDLE_VALUE) {
        lastError_ = ERROR_INVALID_HANDLE;
        trace("CService::GetRealServiceState -> invalid service handle\n");
        return kNoState;
    }
    SERVICE_STATUS_PROCESS status{};
    const auto query = [&] {
        if (queryStatus(service, status))
            return true;
        lastError_ = ::GetLastError();
        trace("CService::GetRealServiceState -> QueryServiceStatusEx failed (%d)\n", getLastError());
        return false;
    };
    if (!query())
        return kNoState;
    while (!noWait && !isStable(status.dwCurrentState)) {
        Sleep(pollInterval(status.dwWaitHint));
        if (!query())
            return kNoState;
        // A state that has settled is in time however late it was found: a start that worked has not failed. The
        // subtraction wraps as the tick count does, every 49.7 days.
        if (!isStable(status.dwCurrentState) && GetTickCount() - start > timeout) {
            lastError_ = ERROR_SERVICE_REQUEST_TIMEOUT;
            trace("CService::GetRealServiceState -> QueryServiceStatusEx timed out (%d)\n", getLastError());
            break;
        }
    }
    return static_cast<int32_t>(status.dwCurrentState);
}

int32_t CService::getState(bool waitForStableState, int32_t timeoutMs) {
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) {
        lastError_ = ::GetLastError();
        trace("CService::getState -> OpenSCManager failed (%d)\n", getLastError());
        return kNoState;
    }
    const ServiceHandle service(OpenServiceW(manager.get(), wideName_.c_str(), SERVICE_QUERY_STATUS));
    if (!service) {
        lastError_ = ::GetLastError();
        trace("CService::getState -> OpenService failed (%d)\n", getLastError());
        return kNoState;
    }
    const int32_t state = GetRealServiceState(service.get(), !waitForStableState, timeoutMs);
    trace("CService::getState (%s) -> Returned: %d\n", name_, state);
    return state;
}

int32_t CService::isRunning() {
    const int32_t state = getState(false, kControlTimeout);
    if (state == kNoState)
        return kUnknown;
    return state == SERVICE_STOPPED ? kNo : kYes;
}

int32_t CService::isStopped() {
    const int32_t state = getState(false, kControlTimeout);
    if (state == kNoState)
        return kUnknown;
    return state == SERVICE_STOPPED ? kYes : kNo;
}

bool CService::openForControl() {
    // Stop opens through here too, and its lines say Start all the same.
    manager_.reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager_) {
        lastError_ = ::GetLastError();
        trace("CService::Start -> OpenSCManager failed (%d)\n", getLastError());
        return false;
    }
    service_.reset(OpenServiceW(manager_.get(), wideName_.c_str(), SERVICE_ALL_ACCESS));
    if (!service_) {
        lastError_ = ::GetLastError();
        trace("CService::Start -> OpenService failed (%d)\n", getLastError());
        manager_.reset();
        return false;
    }
    return true;
}

void CService::closeForControl() {
    service_.reset();
    manager_.reset();
}

bool CService::Start() {
    int32_t state = getState(true, kControlTimeout);
    if (state == SERVICE_RUNNING)
        return true;
    if (state == SERVICE_PAUSED && !Stop())
        return false;
    if (!openForControl())
        return false;
    state = GetRealServiceState(service_.get(), true, kControlTimeout);
    if (state == kNoState) {
        closeForControl();
        return false;
    }
    if (state != SERVICE_STOPPED) {
        lastError_ = ERROR_SERVICE_ALREADY_RUNNING;
        trace("CService::Start (%s) -> service already running\n", name_);
        closeForControl();
        return false;
    }
    if (!StartServiceW(service_.get(), 0, nullptr)) {
        lastError_ = ::GetLastError();
        trace("CService::Start (%s) -> can not start (%d)\n", name_, getLastError());
        closeForControl();
        return false;
    }
    state = GetRealServiceState(service_.get(), false, kControlTimeout);
    closeForControl();
    if (state != SERVICE_RUNNING) {
        lastError_ = ERROR_SERVICE_REQUEST_TIMEOUT;
        trace("CService::Start (%s) -> start wait timeout\n", name_);
        return false;
    }
    trace("CService::Start (%s) -> success\n", name_);
    return true;
}

bool CService::Stop() {
    if (getState(true, kControlTimeout) == SERVICE_STOPPED)
        return true;
    if (!openForControl())
        return false;
    // Should one of them still run, Windows refuses to stop this service, and that error is the one kept.
    stopDependentServices();
    SERVICE_STATUS status{};
    if (!ControlService(service_.get(), SERVICE_CONTROL_STOP, &status)) {
        lastError_ = ::GetLastError();
        trace("CService::Stop (%s) -> can not stop (%d)\n", name_, getLastError());
        closeForControl();
        return false;
    }
    const int32_t state = GetRealServiceState(service_.get(), false, kControlTimeout);
    closeForControl();
    if (state != SERVICE_STOPPED) {
        lastError_ = ERROR_SERVICE_REQUEST_TIMEOUT;
        trace("CService::Stop (%s) -> stop wait timeout\n", name_);
        return false;
    }
    trace("CService::Stop (%s) -> success\n", name_);
    return true;
}

bool CService::stopDependentServices() {
    const DWORD start = GetTickCount();
    DWORD bytes = 0, count = 0;
    if (EnumDependentServicesW(service_.get(), SERVICE_ACTIVE, nullptr, 0, &bytes, &count))
        return true;
    if (::GetLastError() != ERROR_MORE_DATA)
        return false;
    // Records come first, and the names that they point to after them.
    const std::unique_ptr<std::byte[]> buffer(new (std::nothrow) std::byte[bytes]());
    auto* const dependents = reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.get());
    if (!buffer || !EnumDependentServicesW(service_.get(), SERVICE_ACTIVE, dependents, bytes, &bytes, &count))
        return false;

    for (const ENUM_SERVICE_STATUSW& dependent : std::span(dependents, count)) {
        const ServiceHandle handle(
            OpenServiceW(manager_.get(), dependent.lpServiceName, SERVICE_STOP | SERVICE_QUERY_STATUS));
        SERVICE_STATUS status{};
        if (!handle || !ControlService(handle.get(), SERVICE_CONTROL_STOP, &status))
            return false;
        while (status.dwCurrentState != SERVICE_STOPPED) {
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= kControlTimeout)
                return false;
            // Left as it is, a long hint would hold the caller for longer than all the dependents may take.
            Sleep(std::min(status.dwWaitHint, kControlTimeout - elapsed));
            if (!QueryServiceStatus(handle.get(), &status))
                return false;
        }
    }
    return true;
}

P<IWin32Service> makeService(const String& name) {
    return createObject<CService>(name);
}

} // namespace tavo::win32
