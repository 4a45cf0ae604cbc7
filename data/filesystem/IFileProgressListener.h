#pragma once

#include "core/text/String.h"
#include "data/filesystem/IProgressListener.h"

namespace tavo {

// The caller's listener of the system object's copies and moves, which also hears about each file of a copy into a
// folder. No class of the library implements it; hosts do, with these two slots of its own.
class IFileProgressListener : public virtual IBase {
public:
    // Bytes done of `total`. False asks a copy to stop; a move on the disk does not ask.
    virtual bool onProgress(int64_t done, int64_t total) = 0;
    // The bytes of the named file done so far, of `size`. False asks the work to stop.
    virtual bool onFileProgress(const String& name, int64_t position, int64_t size) = 0;
};

// The listener as the file systems' copies and moves take one; null for null. It holds a reference to `listener`.
P<IProgressListener> relayProgress(IFileProgressListener* listener);

} // namespace tavo
