#pragma once

#include <cstdint>
#include <optional>

#include "tests/support/ImportHook.h"

namespace tavo {

// While it lives, the loaded plug-in, or the module named (kTestProgram for the test's own copy of the library), can
// read or write only so many more bytes. The call that would exceed them fails, with ERROR_CRC or ERROR_DISK_FULL, and
// so do all after it. One of each kind at a time.
class DiskFault {
public:
    enum Kind { kReading, kWriting };

    DiskFault(Kind kind, int64_t allowedBytes, const wchar_t* module = kPluginDll);

    bool hasStruck() const;

private:
    const Kind kind_;
    std::optional<ImportHook> hook_;
};

} // namespace tavo
