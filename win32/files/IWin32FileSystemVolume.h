#pragma once

#include <cstdint>

#include "data/filesystem/IFileSystemVolume.h"

namespace tavo::win32 {

// What a volume of the Windows file system can be cast to. The operations that take a URI answer for the drive that
// holds the item, not for the volume: false, or 0, for an item without a drive letter.
class IWin32FileSystemVolume : public virtual IFileSystemVolume {
public:
    // In bytes, those that the calling user may fill.
    virtual int64_t getFreeSpaceForCaller() const = 0;
    // Media that can be taken out, or a device on a bus for plugging in. Throws CError when the device cannot be
    // asked.
    virtual bool isRemovable(const IURI* uri) const = 0;
    // Also true for any URI with a host.
    virtual bool isRemote(const IURI* uri) const = 0;
    virtual bool isCDROM(const IURI* uri) const = 0;
    // A DRIVE_ value of Windows.
    virtual uint32_t getDriveType(const IURI* uri) const = 0;
};

} // namespace tavo::win32
