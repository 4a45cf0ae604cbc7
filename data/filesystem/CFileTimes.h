#pragma once

#include "core/object/CObject.h"
#include "data/filesystem/IFileTimes.h"

namespace tavo {

// File times that are given once and never change. Any thread may read them.
class CFileTimes : public CObject, public virtual IFileTimes {
public:
    // In milliseconds since 1900-01-01 00:00 UTC, kept as they are given.
    CFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime);

    int64_t getCreationTime() const override;
    int64_t getLastAccessTime() const override;
    int64_t getLastWriteTime() const override;

private:
    const int64_t creationTime_;
    const int64_t lastAccessTime_;
    const int64_t lastWriteTime_;
};

P<CFileTimes> createFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime);

} // namespace tavo
