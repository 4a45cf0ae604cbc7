#pragma once

#include "core/text/String.h"
#include "data/filesystem/IProgressListener.h"

namespace tavo {

// Hears also about each file of a copy into a folder. No class of the library implements it.
class IFileProgressListener : public virtual IProgressListener {
public:
    // The bytes of the named file done so far, of `size`. False asks the work to stop.
    virtual bool onFileProgress(const String& name, int64_t position, int64_t size) = 0;
};

} // namespace tavo
