#pragma once

#include <cstdint>

#include "data/system/ITimeManager.h"
#include "data/uri/IURI.h"

namespace tavo {

// One item of a file system or of the shell: a file or a folder. It describes the item as it was when the object was
// made; its operations ask the disk no more.
class IFileObject : public virtual IBase {
public:
    virtual bool isFile() const = 0;
    virtual bool isFolder() const = 0;
    // In bytes, as Windows reports it also for a folder.
    virtual int64_t getSize() const = 0;
    virtual Time getLastAccessTime() const = 0;
    virtual Time getLastWriteTime() const = 0;
    virtual Time getCreationTime() const = 0;
    // That of a folder ends with "/".
    virtual P<IURI> getURI() const = 0;
};

} // namespace tavo
