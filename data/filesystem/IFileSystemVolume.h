#pragma once

#include <cstdint>

#include "data/collections/IEnum.h"
#include "data/uri/IURI.h"

namespace tavo {

// One mounted volume of a file system, as IFileSystem::getVolume() answers it. It asks the system anew on every call,
// so two objects of one volume are alike only in their ids. A query of a volume that is gone throws. Any thread may
// call it.
class IFileSystemVolume : public virtual IBase {
public:
    // Such as osfs:\\?\Volume{GUID}\, or osfs:C:\ where the system names no volumes. Throws CFileNotFoundError when
    // the volume's root does not exist.
    virtual String getID() const = 0;
    // Possibly empty.
    virtual String getLabel() const = 0;
    // The folder URIs at which the volume is mounted.
    virtual P<IConstEnum> getMountPoints() const = 0;
    // In bytes, free for anyone.
    virtual int64_t getFreeSpace() const = 0;
    // Where the disk's hardware sits, as the system describes it; empty when it cannot tell.
    virtual String getLocationInfo() const = 0;
    // Of the storage device that holds the item's drive; empty when the device reports none, and the null string for
    // an item without a drive letter. Throws CError when the device cannot be asked.
    virtual String getSerialNumber(const IURI* uri) const = 0;
};

} // namespace tavo
