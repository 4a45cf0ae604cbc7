#pragma once

#include <cstdint>

#include "core/object/IBase.h"

namespace tavo {

// Hears how far a copy or a move has come, on the thread that does the work.
class IProgressListener : public virtual IBase {
public:
    // In bytes. False asks the work to stop; a stopped copy is no error.
    virtual bool onProgress(int64_t done, int64_t total) = 0;
};

} // namespace tavo
