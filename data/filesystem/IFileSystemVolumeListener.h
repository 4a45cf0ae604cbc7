#pragma once

#include "data/uri/IURI.h"

namespace tavo {

class IFileSystem;

// Hears volumes arrive and leave, such as a USB stick plugged in or pulled out. A file system calls it on the thread
// that dispatches its window messages; it must not throw.
class IFileSystemVolumeListener : public virtual IBase {
public:
    // `root` is the folder URI of the volume's root, such as file:///E:/. Neither argument may be kept.
    virtual void onVolumeMounted(IFileSystem* fileSystem, const IURI* root) = 0;
    virtual void onVolumeUnmounted(IFileSystem* fileSystem, const IURI* root) = 0;
};

} // namespace tavo
