#include "tests/win32/services/InstalledService.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::win32 {
namespace {

[[noreturn]] void refused(const char* step) {
    throw std::runtime_error(std::string(step) + " failed with error " + std::to_string(GetLastError()));
}

std::wstring folderOfThisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring commandLine(const wchar_t* name, const ServiceSetup& setup) {
    return L'"' + folderOfThisProgram() + (setup.program ? setup.program : L"test_service.exe") + L"\" " + name + L' ' +
           setup.options;
}

// The event that test_service.exe waits for besides its stop.
HANDLE makeReleaseEvent(const wchar_t* name) {
    return CreateEventW(nullptr, TRUE, FALSE, (std::wstring(L"Global\\") + name + L".release").c_str());
}

} // namespace

InstalledService::InstalledService(const wchar_t* name, const ServiceSetup& setup)
    : name_(name),
      hangsAtStart_(std::wstring_view(setup.options).find(L"hang-start") != std::wstring_view::npos),
      released_(makeReleaseEvent(name)),
      manager_(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {
    if (!released_)
        refused("CreateEventW");
    if (!manager_)
        refused("OpenSCManagerW");
    if (ServiceHandle leftover(OpenServiceW(manager_.get(), name, SERVICE_ALL_ACCESS)); leftover) {
        std::swap(service_, leftover);
        bringDown();
        DeleteService(service_.get());
        service_.reset();
    }
    // A list of names, each ended by a null character, and the list by another.
    std::vector<wchar_t> dependencies;
    if (setup.dependsOn)
        dependencies.assign(setup.dependsOn, setup.dependsOn + wcslen(setup.dependsOn) + 1);
    dependencies.push_back(L'\0');
    service_.reset(CreateServiceW(manager_.get(), name, name, SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                                  SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, commandLine(name, setup).c_str(), nullptr,
                                  nullptr, dependencies.data(), nullptr, nullptr));
    if (!service_)
        refused("CreateServiceW");
}

InstalledService::~InstalledService() {
    bringDown();
    DeleteService(service_.get());
}

void InstalledService::start(std::initializer_list<const wchar_t*> options) const {
    std::vector<const wchar_t*> list(options);
    if (!StartServiceW(service_.get(), static_cast<DWORD>(list.size()), list.empty() ? nullptr : list.data()))
        refused("StartServiceW");
    if (hangsAtStart_ || std::ranges::any_of(list, [](std::wstring_view option) { return option == L"hang-start"; }))
        return;
    for (int i = 0; i < 200 && state() == SERVICE_START_PENDING; ++i)
        Sleep(100);
}

SERVICE_STATUS_PROCESS InstalledService::status() const {
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    if (!QueryServiceStatusEx(service_.get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                              &needed))
        refused("QueryServiceStatusEx");
    return status;
}

bool InstalledService::waitFor(DWORD wanted) const {
    for (int i = 0; i < 200; ++i) {
        if (state() == wanted)
            return true;
        Sleep(100);
    }
    return false;
}

void InstalledService::bringDown() const {
    try {
        if (state() == SERVICE_STOPPED)
            return;
        SetEvent(released_.get());
        waitFor(SERVICE_STOPPED);
        // The next start may hang again.
        ResetEvent(released_.get());
    } catch (const std::runtime_error&) {
        // Removing it is what matters; a service that still runs goes when the prefix's server does.
    }
}

} // namespace tavo::win32
