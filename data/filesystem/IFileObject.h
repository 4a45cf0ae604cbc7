#pragma once

#include <cstdint>

#include "data/system/ITimeManager.h"
#include "data/uri/IURI.h"

namespace tavo {

// What getKind() answers. A shell cursor that stands before its first item is of no kind.
enum class FileKind : int32_t { None = -1, File = 0, Folder = 1 };

// The flags of IFileObject::getAttributes() and setAttributes().
inline constexpr int32_t kFileHidden = 1;
inline constexpr int32_t kFileReadOnly = 2;

// One item of a file system or of the shell: a file or a folder. It describes the item as it was when the object was
// made; only its own setters change that, and they change the item on the disk as well.
//
// Times are microseconds since 1900-01-01 00:00 UTC. The setters throw through raiseWin32Error() (CFileNotFoundError
// for a missing item), and CReadOnlyError for an item that has no file behind it. A file object takes no lock.
class IFileObject : public virtual IBase {
public:
    virtual FileKind getKind() const = 0;
    virtual bool isFile() const = 0;
    virtual bool isFolder() const = 0;
    // The item may hold folders.
    virtual bool hasSubFolders() const = 0;
    // The item holds items of the file system, as a drive or a folder does.
    virtual bool isFileSystemAncestor() const = 0;
    // With its extension. A drive's root is named by its label and letter, such as System (C:).
    virtual String getName() const = 0;
    // In bytes, as Windows reports it also for a folder. -1 where the shell names no size.
    virtual int64_t getSize() const = 0;
    virtual Time getLastAccessTime() const = 0;
    virtual Time getLastWriteTime() const = 0;
    virtual Time getCreationTime() const = 0;
    // Leaves the other two times as they are.
    virtual void setCreationTime(Time time) = 0;
    // kFileHidden and kFileReadOnly, or-ed.
    virtual int32_t getAttributes() const = 0;
    // Sets both flags as `flags` has them, and keeps the item's other attributes.
    virtual void setAttributes(int32_t flags) = 0;
    // That of a folder ends with "/".
    virtual P<IURI> getURI() const = 0;
    // An icon URI for IIconFactory::loadIcon(), the open folder's with `open`; null when the shell has none. Asked
    // anew on every call.
    virtual P<IURI> getIconURI(bool open) const = 0;
    // Such as "Text Document"; the null string when there is none.
    virtual String getTypeName() const = 0;
};

} // namespace tavo
