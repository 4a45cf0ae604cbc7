#pragma once

#include <memory>

#include "data/stream/Streams.h"
#include "data/uri/IURI.h"

namespace tavo {

// A new file beside a copy's target on the disk, which the copy writes in the target's stead and which takes the
// target's place only once it is whole: a copy that stops, fails or is cut off leaves the target as it was.
class StagedTarget {
public:
    StagedTarget() = default;
    StagedTarget(const StagedTarget&) = delete;
    StagedTarget& operator=(const StagedTarget&) = delete;
    // Removes the new file, unless it has taken the target's place.
    virtual ~StagedTarget() = default;

    // Owned by the staged target, and open until replaceTarget() or the end.
    virtual IOutStream* getStream() = 0;
    // Puts what was written in the target's place, by one rename that replaces the target, or a link there and not
    // what it leads to. A file of several names takes the bytes in place instead, so that all its names hold them.
    // Throws what a stream opened on the target would.
    virtual void replaceTarget() = 0;
};

// Made in the target's folder under a name of its own, or none where the copy is to write the target as it always
// has: a URI of another scheme, or one that names no item on the disk, a folder or a link to one, a file that is
// hidden or of the system, one that cannot be opened for writing, and a folder where no new file can be made. None
// of these is touched.
//
// Defined in win32/system.
std::unique_ptr<StagedTarget> stageTarget(const IURI* target);

} // namespace tavo
