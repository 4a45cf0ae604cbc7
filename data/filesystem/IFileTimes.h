#pragma once

#include <cstdint>

#include "core/object/IBase.h"

namespace tavo {

// The three times of a file, as they were when the object was made. Each counts milliseconds since 1900-01-01 00:00
// UTC, unlike the microseconds of a file object.
class IFileTimes : public virtual IBase {
public:
    virtual int64_t getCreationTime() const = 0;
    virtual int64_t getLastAccessTime() const = 0;
    virtual int64_t getLastWriteTime() const = 0;
};

} // namespace tavo
