#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

// test_service.exe NAME [OPTION...]: a Windows service of that name, for the service control manager to run. The
// options, and the arguments that it is started with, choose how it behaves:
//
//     pause         it reports itself paused where it would run
//     hang-start    it stays in SERVICE_START_PENDING, but may be stopped
//     hang-stop     once told to stop, it stays in SERVICE_STOP_PENDING
//     no-stop       it accepts no stop
//     hint=N        its pending states give a wait hint of N ms
//
// Whatever it does, it stops once the event "Global\NAME.release" is set, because the service control manager
// would not notice if a test ended its process.
namespace {

// Long enough for a caller to find the service pending.
constexpr DWORD kPendingMs = 300;

struct Options {
    bool pause = false;
    bool hangStart = false;
    bool hangStop = false;
    bool acceptStop = true;
    DWORD waitHint = 0;
};

const wchar_t* serviceName = L"";
Options options;
SERVICE_STATUS_HANDLE statusHandle = nullptr;
SERVICE_STATUS status{};
HANDLE stopRequested = nullptr;
HANDLE released = nullptr;

Options parseOptions(Options parsed, DWORD count, wchar_t** arguments) {
    for (DWORD i = 0; i < count; ++i) {
        const wchar_t* argument = arguments[i];
        if (!wcscmp(argument, L"pause"))
            parsed.pause = true;
        else if (!wcscmp(argument, L"hang-start"))
            parsed.hangStart = true;
        else if (!wcscmp(argument, L"hang-stop"))
            parsed.hangStop = true;
        else if (!wcscmp(argument, L"no-stop"))
            parsed.acceptStop = false;
        else if (!wcsncmp(argument, L"hint=", 5))
            parsed.waitHint = wcstoul(argument + 5, nullptr, 10);
    }
    return parsed;
}

Options fromCommandLine;

void report(DWORD state) {
    const bool pending = state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING;
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = options.acceptStop && state != SERVICE_STOP_PENDING ? SERVICE_ACCEPT_STOP : 0;
    status.dwWin32ExitCode = NO_ERROR;
    status.dwWaitHint = pending ? options.waitHint : 0;
    status.dwCheckPoint = pending ? status.dwCheckPoint + 1 : 0;
    SetServiceStatus(statusHandle, &status);
}

DWORD WINAPI handleControl(DWORD control, DWORD, void*, void*) {
    switch (control) {
    case SERVICE_CONTROL_STOP:
        report(SERVICE_STOP_PENDING);
        if (!options.hangStop)
            SetEvent(stopRequested);
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void WINAPI serviceMain(DWORD count, wchar_t** arguments) {
    // The first argument is the service's name.
    options = parseOptions(fromCommandLine, count - 1, arguments + 1);
    statusHandle = RegisterServiceCtrlHandlerExW(serviceName, handleControl, nullptr);
    if (!statusHandle)
        return;
    report(SERVICE_START_PENDING);
    if (!options.hangStart) {
        Sleep(kPendingMs);
        report(options.pause ? SERVICE_PAUSED : SERVICE_RUNNING);
    }
    const HANDLE ends[] = {stopRequested, released};
    WaitForMultipleObjects(2, ends, FALSE, INFINITE);
    Sleep(kPendingMs);
    report(SERVICE_STOPPED);
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 2)
        return 2;
    serviceName = arguments[1];
    fromCommandLine = parseOptions({}, count - 2, arguments + 2);
    stopRequested = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    released = CreateEventW(nullptr, TRUE, FALSE, (std::wstring(L"Global\\") + serviceName + L".release").c_str());
    SERVICE_TABLE_ENTRYW services[] = {{arguments[1], serviceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherW(services) ? 0 : 1;
}
