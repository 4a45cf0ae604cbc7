#pragma once

#include <cstdint>
#include <optional>

#include "tests/support/ImportHook.h"

namespace tavo {

// While it lives, the loaded plug-in can read or write only so many more bytes. The call that would exceed them fails,
// with ERROR_CRC or ERROR_DISK_FULL, and so do all after it. One of each kind at a time.
class DiskFault {
public:
    enum Kind { kReading, kWriting };

    DiskFault(Kind kind, int64_t allowedBytes);

    bool hasStruck() const;

private:
    const Kind kind_;
    std::optional<ImportHook> hook_;
};

} // namespace tavo
