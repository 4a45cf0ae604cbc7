#pragma once

#include "data/filesystem/IFileSystem.h"
#include "data/uri/IPathes.h"
#include "win32/files/CVolumeManager.h"

namespace tavo::win32 {

// The file system of Windows: it serves "file" and "shellid" URIs and the volumes whose ids begin with "osfs:". Make
// it with createObject(); any thread may call it.
//
// Its operations live in a file per topic: CFileSystemVolumes, -Notifications, -Objects (cursors and file
// information), -Shell, -Icons and -Operations (the changes to the disk).
class CFileSystem : public CObject, public virtual IFileSystem {
public:
    CFileSystem() = default;
    // Stops the copies that are still running.
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    bool isSupportedURI(const IURI* uri) const override;
    bool isVolumeID(const String& id) const override;
    P<IFileSystemVolume> getVolume(const IURI* uri) override;
    P<IFileSystemVolume> getVolumeByID(const String& id) override;
    P<IConstEnum> getVolumeIDs(const String& scheme) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    int64_t getFreeSpace(const IURI* uri) override;
    P<IConstEnum> getRootFolders() override;
    P<IConstEnum> getPathHierarchy(const IURI* uri) override;
    P<IFileObjectCursor> getFolderCursor(const IURI* uri, const String& pattern) override;
    P<IFileObjectCursor> getShellFolderCursor(const IURI* uri) override;
    bool isNonFileURI(const IURI* uri) const override;
    P<IFileObject> getFileObject(const IURI* uri) override;
    P<IURI> getDefaultIcon() override;
    P<IBase> reservedSlot16(IBase* argument) override;
    P<IFileInformation> getFileInformation(const IURI* uri) override;
    void copyFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress) override;
    bool deleteFile(const IURI* uri, bool undoable) override;
    bool deleteFolder(const IURI* uri, bool undoable) override;
    bool deleteFolderRecursive(const IURI* uri, bool undoable) override;
    bool createFolder(const IURI* uri, bool failIfExists) override;

private:
    [[noreturn]] void throwNotImplemented(const char* method) const;

    // The deletions of CFileSystemOperations.cpp. Each answers false when there was nothing to delete.
    bool deleteFileByPath(const String& path);
    bool deleteFolderByPath(const String& path);
    bool deleteFolderTree(const String& path);
    bool shellDeleteUndoable(const IURI* uri);

    CVolumeManager volumeManager_;

    // This object's own, not the process's.
    const P<IPathes> pathes_ = createPathes();
    // Every CopyFileExW() of this object watches it; only the destructor sets it.
    BOOL cancelCopy_ = FALSE;
};

} // namespace tavo::win32
