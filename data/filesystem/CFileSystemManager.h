#pragma once

#include <vector>

#include "core/object/TFrailArray.h"
#include "core/thread/IMutex.h"
#include "data/filesystem/IFileSystemManager.h"

namespace tavo {

// A file-system manager that starts without file systems. It listens to its file systems' volumes only while someone
// listens to it, and passes their news on with itself as the file system.
class CFileSystemManager : public CObject, public virtual IFileSystemManager, public virtual IFileSystemVolumeListener {
public:
    CFileSystemManager() = default;
    CFileSystemManager(const CFileSystemManager&) = delete;
    CFileSystemManager& operator=(const CFileSystemManager&) = delete;
    ~CFileSystemManager() override;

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
    // Null: ask a file system for its own.
    P<IURI> getDefaultIcon() override;
    P<IBase> reservedSlot16(IBase* argument) override;
    P<IFileInformation> getFileInformation(const IURI* uri) override;
    // Goes to the newest file system that serves the target, and through streams when that one cannot copy, or when
    // none serves it. A stream copy that stops or fails leaves the disk's file that it was to overwrite as it was,
    // and else no target.
    void copyFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress) override;
    bool deleteFile(const IURI* uri, bool undoable) override;
    bool deleteFolder(const IURI* uri, bool undoable) override;
    bool deleteFolderRecursive(const IURI* uri, bool undoable) override;
    bool createFolder(const IURI* uri, bool failIfExists) override;

    void addFileSystem(IFileSystem* fileSystem) override;
    void removeFileSystem(IFileSystem* fileSystem) override;
    int64_t getFileSize(const IURI* uri) override;
    P<IFileTimes> getFileTimes(const IURI* uri) override;
    bool fileExists(const IURI* uri) override;
    bool folderExists(const IURI* uri) override;
    bool moveFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress) override;
    bool moveFileWithoutProgress(const IURI* source, const IURI* target, bool overwrite) override;
    bool moveFolder(const IURI* source, const IURI* target, bool overwrite) override;

    void onVolumeMounted(IFileSystem* fileSystem, const IURI* root) override;
    void onVolumeUnmounted(IFileSystem* fileSystem, const IURI* root) override;

private:
    using FileSystems = std::vector<P<IFileSystem>>;
    enum class Order { NewestFirst, OldestFirst };
    // A copy stopped in the target leaves the part that it wrote there.
    enum class StreamCopyEnd { Completed, Stopped, StoppedInTarget };

    // These three expect the lock to be held.
    P<IFileSystem> findServing(const IURI* uri, Order order) const;
    P<IFileSystem> getServing(const IURI* uri, Order order) const;
    P<IFileSystem> findVolumeOwner(const String& id) const;

    template <class Answer>
    P<IConstEnum> mergeAll(Answer answer) const;
    void subscribeToAll(bool subscribe);
    void addListener(IFileSystemVolumeListener* listener, bool strong);
    void tellListeners(void (IFileSystemVolumeListener::*event)(IFileSystem*, const IURI*), const IURI* root);

    P<IFileObject> tryGetFileObject(const IURI* uri);
    // False when the listener stopped it.
    bool copyFileOrStop(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress);
    StreamCopyEnd copyThroughStreams(const IURI* source, const IURI* target, bool overwrite,
                                     IProgressListener* progress);
    bool targetExists(const IURI* target);
    void discardStoppedTarget(const IURI* target);
    void moveFolderTree(const IURI* source, const IURI* target, bool overwrite, IFileObjectCursor* entries);

    const P<IMutex> mutex_ = createMutex();
    FileSystems fileSystems_;
    TFrailArray<IFileSystemVolumeListener> volumeListeners_;
};

} // namespace tavo
