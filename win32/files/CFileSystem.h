#pragma once

#include "core/object/TFrailArray.h"
#include "core/thread/IMutex.h"
#include "data/filesystem/IFileSystem.h"
#include "data/uri/IPathes.h"
#include "win32/files/CVolumeManager.h"
#include "win32/system/CMessageWindow.h"

namespace tavo::win32 {

// The file system of Windows: it serves "file" and "shellid" URIs and the volumes whose ids begin with "osfs:". Make
// it with createObject(); any thread may call it.
//
// Its operations live in a file per topic: CFileSystemVolumes, -Notifications, -Objects (cursors and file
// information), -Shell, -Icons and -Operations (the changes to the disk).
//
// It hears drives arrive and leave through a window of its own, made on the thread that adds the first volume
// listener: the listeners are called there, while that thread dispatches window messages, without the file system's
// lock.
class CFileSystem : public CObject, public CMessageWindow::IMessageListener, public virtual IFileSystem {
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

    // Of the window's messages, the broadcasts of volumes that arrived or left tell the volume listeners.
    void onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Tells every volume listener, the last added first, of the drive root (such as E:\). False for an empty path.
    bool notifyVolumeChange(const String& rootPath, bool mounted);

private:
    [[noreturn]] void throwNotImplemented(const char* method) const;

    // The deletions of CFileSystemOperations.cpp. Each answers false when there was nothing to delete.
    // Each acts on its own kind, a link of that kind included, which goes alone.
    bool deleteItem(const IURI* uri, bool undoable, bool (CFileSystem::*deleteByPath)(const String&));
    bool deleteFileByPath(const String& path);
    // An empty folder.
    bool deleteFolderByPath(const String& path);
    bool deleteFolderTree(const String& path);
    // `path` is the gate's path of the URI. A folder that holds a link or an odd name is refused with CFileError.
    bool shellDeleteUndoable(const std::wstring& path, const IURI* uri, bool isFileDeletion);

    void addListenerEntry(IFileSystemVolumeListener* listener, bool owned);

    // The window stops telling the file system when it goes.
    struct WindowSubscription {
        WindowSubscription() = default;
        WindowSubscription(const WindowSubscription&) = delete;
        WindowSubscription& operator=(const WindowSubscription&) = delete;
        ~WindowSubscription();

        P<CMessageWindow> window;
        CMessageWindow::IMessageListener* listener = nullptr;
    };

    CVolumeManager volumeManager_;
    // Guards the volume listeners and the window.
    const P<IMutex> mutex_ = createMutex();
    TFrailArray<IFileSystemVolumeListener> volumeListeners_;
    // Made with the first volume listener and kept.
    WindowSubscription messageWindow_;

    // This object's own, not the process's.
    const P<IPathes> pathes_ = createPathes();
    // Every CopyFileExW() of this object watches it; only the destructor sets it.
    BOOL cancelCopy_ = FALSE;
};

} // namespace tavo::win32
