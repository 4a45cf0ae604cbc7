#pragma once

#include <string>

#include "tests/support/ImportHook.h"

namespace tavo {

// While it lives, what the test program writes to the debugger output, in either form, is kept here instead. One at a
// time; any thread may write.
class DebugOutput {
public:
    DebugOutput();

    // All that was written since it was made or cleared.
    std::wstring getText() const;
    void clear();

private:
    ImportHook wide_;
    ImportHook narrow_;
};

} // namespace tavo
