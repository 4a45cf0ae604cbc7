#include "tests/support/DiskFault.h"

#include <windows.h>

#include <atomic>

namespace tavo {
namespace {

// For each kind. Negative once a call has failed.
std::atomic<int64_t> bytesLeft[2];

// Through kernel32 itself: in the test program, a call by name would come back here.
template <class Function>
Function* original(const char* name) {
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

template <DiskFault::Kind kind>
BOOL WINAPI transferOrFail(HANDLE file, void* data, DWORD size, DWORD* done, OVERLAPPED* overlapped) {
    constexpr bool reading = kind == DiskFault::kReading;
    static auto* const read = original<decltype(ReadFile)>("ReadFile");
    static auto* const write = original<decltype(WriteFile)>("WriteFile");
    if ((bytesLeft[kind] -= size) >= 0)
        return reading ? read(file, data, size, done, overlapped) : write(file, data, size, done, overlapped);
    *done = 0;
    SetLastError(reading ? ERROR_CRC : ERROR_DISK_FULL);
    return FALSE;
}

} // namespace

DiskFault::DiskFault(Kind kind, int64_t allowedBytes, const wchar_t* module) : kind_(kind) {
    bytesLeft[kind] = allowedBytes;
    if (kind == kReading)
        hook_.emplace(module, "ReadFile", transferOrFail<kReading>);
    else
        hook_.emplace(module, "WriteFile", transferOrFail<kWriting>);
}

bool DiskFault::hasStruck() const {
    return bytesLeft[kind_] < 0;
}

} // namespace tavo
