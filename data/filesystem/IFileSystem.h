#pragma once

#include <cstdint>

#include "data/filesystem/IFileInformation.h"
#include "data/filesystem/IFileObjectCursor.h"
#include "data/filesystem/IFileSystemVolume.h"
#include "data/filesystem/IFileSystemVolumeListener.h"
#include "data/filesystem/IProgressListener.h"

namespace tavo {

// Files, folders and volumes named by URI. A file system serves the URIs for which isSupportedURI() is true, and the
// volumes whose ids isVolumeID() accepts; the file-system manager sends each request to the one that serves it.
//
// Any thread may call it. URIs are never null and are not kept. A folder URI is one whose path ends with "/". An
// operation that a file system does not offer throws CMethodNotImplementedError, which a caller may catch to do the
// work another way (a copy through streams, for one).
class IFileSystem : public virtual IBase {
public:
    virtual bool isSupportedURI(const IURI* uri) const = 0;
    virtual bool isVolumeID(const String& id) const = 0;
    // The volume that holds the item.
    virtual P<IFileSystemVolume> getVolume(const IURI* uri) = 0;
    // Throws CInvalidVolumeIDError for an id that is not this file system's.
    virtual P<IFileSystemVolume> getVolumeByID(const String& id) = 0;
    // Strings. The null scheme asks for the volumes of every scheme.
    virtual P<IConstEnum> getVolumeIDs(const String& scheme) = 0;

    // Told when a volume arrives or leaves. This one holds no reference: remove the listener before it dies.
    virtual void addVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // Holds a reference until the listener is removed.
    virtual void addOwnedVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // Removes its first entry, if it has one.
    virtual void removeVolumeListener(IFileSystemVolumeListener* listener) = 0;

    // In bytes, those that the calling user may fill on the item's volume.
    virtual int64_t getFreeSpace(const IURI* uri) = 0;
    // Folder URIs.
    virtual P<IConstEnum> getRootFolders() = 0;
    // The URIs of the item's ancestors, the root first.
    virtual P<IConstEnum> getPathHierarchy(const IURI* uri) = 0;
    // A null or empty pattern lists every entry.
    virtual P<IFileObjectCursor> getFolderCursor(const IURI* uri, const String& pattern) = 0;
    virtual P<IFileObjectCursor> getShellFolderCursor(const IURI* uri) = 0;
    // True unless the URI names a file of the disk ("file").
    virtual bool isNonFileURI(const IURI* uri) const = 0;
    virtual P<IFileObject> getFileObject(const IURI* uri) = 0;
    // The icon URI of a file that has no icon of its own.
    virtual P<IURI> getDefaultIcon() = 0;
    // Kept for its place; it answers null.
    virtual P<IBase> reservedSlot16(IBase* argument) = 0;
    virtual P<IFileInformation> getFileInformation(const IURI* uri) = 0;

    // Asks the listener, when there is one, whether to go on. A stopped copy returns normally. The interface's own
    // form throws CMethodNotImplementedError.
    virtual void copyFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress);
    // Undoable moves the item to the recycle bin. False when there was nothing to delete.
    virtual bool deleteFile(const IURI* uri, bool undoable) = 0;
    virtual bool deleteFolder(const IURI* uri, bool undoable) = 0;
    virtual bool deleteFolderRecursive(const IURI* uri, bool undoable) = 0;
    // Makes every missing level.
    virtual bool createFolder(const IURI* uri, bool failIfExists) = 0;
};

} // namespace tavo
