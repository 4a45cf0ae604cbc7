#include "data/filesystem/CFileTimes.h"

namespace tavo {

CFileTimes::CFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime)
    : creationTime_(creationTime), lastAccessTime_(lastAccessTime), lastWriteTime_(lastWriteTime) {}

int64_t CFileTimes::getCreationTime() const {
    return creationTime_;
}

int64_t CFileTimes::getLastAccessTime() const {
    return lastAccessTime_;
}

int64_t CFileTimes::getLastWriteTime() const {
    return lastWriteTime_;
}

P<CFileTimes> createFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime) {
    return createObject<CFileTimes>(creationTime, lastAccessTime, lastWriteTime);
}

} // namespace tavo
