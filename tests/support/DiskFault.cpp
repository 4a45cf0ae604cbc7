#include "tests/support/DiskFault.h"

#include <windows.h>

#include <atomic>

namespace tavo {
namespace {

// For each kind. Negative once a call has failed.
std::atomic<int64_t> bytesLeft[2];

template <DiskFault::Kind kind>
BOOL WINAPI transferOrFail(HANDLE file, void* data, DWORD size, DWORD* done, OVERLAPPED* overlapped) {
    constexpr bool reading = kind == DiskFault::kReading;
    if ((bytesLeft[kind] -= size) >= 0)
        return reading ? ReadFile(file, data, size, done, overlapped) : WriteFile(file, data, size, done, overlapped);
    *done = 0;
    SetLastError(reading ? ERROR_CRC : ERROR_DISK_FULL);
    return FALSE;
}

} // namespace

DiskFault::DiskFault(Kind kind, int64_t allowedBytes) : kind_(kind) {
    bytesLeft[kind] = allowedBytes;
    if (kind == kReading)
        hook_.emplace(kPluginDll, "ReadFile", transferOrFail<kReading>);
    else
        hook_.emplace(kPluginDll, "WriteFile", transferOrFail<kWriting>);
}

bool DiskFault::hasStruck() const {
    return bytesLeft[kind_] < 0;
}

} // namespace tavo
