#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/error/Errors.h"
#include "core/object/TFrailArray.h"
#include "data/filesystem/IFileSystem.h"

namespace tavo {

struct FakeTimes {
    Time creation = 0;
    Time lastAccess = 0;
    Time lastWrite = 0;
};

// An item as a file system describes it.
class CFakeFileObject : public CObject, public virtual IFileObject {
public:
    CFakeFileObject(P<IURI> uri, bool isFolder, int64_t size = 0, FakeTimes times = {})
        : uri_(std::move(uri)), isFolder_(isFolder), size_(size), times_(times) {}

    FileKind getKind() const override { return isFolder_ ? FileKind::Folder : FileKind::File; }
    bool isFile() const override { return !isFolder_; }
    bool isFolder() const override { return isFolder_; }
    bool hasSubFolders() const override { return isFolder_; }
    bool isFileSystemAncestor() const override { return isFolder_; }
    String getName() const override { return uri_->getName(); }
    int64_t getSize() const override { return size_; }
    Time getLastAccessTime() const override { return times_.lastAccess; }
    Time getLastWriteTime() const override { return times_.lastWrite; }
    Time getCreationTime() const override { return times_.creation; }
    void setCreationTime(Time) override { throw CReadOnlyError(uri_->toString()); }
    int32_t getAttributes() const override { return 0; }
    void setAttributes(int32_t) override { throw CReadOnlyError(uri_->toString()); }
    P<IURI> getURI() const override { return uri_; }
    P<IURI> getIconURI(bool) const override { return nullptr; }
    String getTypeName() const override { return nullString; }

private:
    P<IURI> uri_;
    bool isFolder_;
    int64_t size_;
    FakeTimes times_;
};

// Walks a list of items made in advance.
class CFakeCursor : public CObject, public virtual IFileObjectCursor {
public:
    explicit CFakeCursor(std::vector<P<IFileObject>> entries) : entries_(std::move(entries)) {}

    bool moveNext() override;
    P<IFileObjectCursor> createChildCursor() override { throw CMethodNotImplementedError("createChildCursor"); }
    FileKind getKind() const override { return current().getKind(); }
    bool isFile() const override { return current().isFile(); }
    bool isFolder() const override { return current().isFolder(); }
    bool hasSubFolders() const override { return current().hasSubFolders(); }
    bool isFileSystemAncestor() const override { return current().isFileSystemAncestor(); }
    String getName() const override { return current().getName(); }
    int64_t getSize() const override { return current().getSize(); }
    Time getLastAccessTime() const override { return current().getLastAccessTime(); }
    Time getLastWriteTime() const override { return current().getLastWriteTime(); }
    Time getCreationTime() const override { return current().getCreationTime(); }
    void setCreationTime(Time time) override { entries_[next_ - 1]->setCreationTime(time); }
    int32_t getAttributes() const override { return current().getAttributes(); }
    void setAttributes(int32_t flags) override { entries_[next_ - 1]->setAttributes(flags); }
    P<IURI> getURI() const override { return current().getURI(); }
    P<IURI> getIconURI(bool open) const override { return current().getIconURI(open); }
    String getTypeName() const override { return current().getTypeName(); }

private:
    const IFileObject& current() const;

    std::vector<P<IFileObject>> entries_;
    size_t next_ = 0;
};

// Serves no URI and offers no operation, but keeps its volume listeners as a file system must; fakes override what
// they need.
class CFileSystemStub : public CObject, public virtual IFileSystem {
public:
    bool isSupportedURI(const IURI*) const override { return false; }
    bool isVolumeID(const String&) const override { return false; }
    P<IFileSystemVolume> getVolume(const IURI*) override { refuse("getVolume"); }
    P<IFileSystemVolume> getVolumeByID(const String&) override { refuse("getVolumeByID"); }
    P<IConstEnum> getVolumeIDs(const String&) override { refuse("getVolumeIDs"); }
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override { listeners.remove(listener); }
    int64_t getFreeSpace(const IURI*) override { refuse("getFreeSpace"); }
    P<IConstEnum> getRootFolders() override { refuse("getRootFolders"); }
    P<IConstEnum> getPathHierarchy(const IURI*) override { refuse("getPathHierarchy"); }
    P<IFileObjectCursor> getFolderCursor(const IURI*, const String&) override { refuse("getFolderCursor"); }
    P<IFileObjectCursor> getShellFolderCursor(const IURI*) override { refuse("getShellFolderCursor"); }
    bool isNonFileURI(const IURI*) const override { refuse("isNonFileURI"); }
    P<IFileObject> getFileObject(const IURI*) override { refuse("getFileObject"); }
    P<IURI> getDefaultIcon() override { refuse("getDefaultIcon"); }
    P<IBase> reservedSlot16(IBase*) override { return nullptr; }
    P<IFileInformation> getFileInformation(const IURI*) override { refuse("getFileInformation"); }
    bool deleteFile(const IURI*, bool) override { refuse("deleteFile"); }
    bool deleteFolder(const IURI*, bool) override { refuse("deleteFolder"); }
    bool deleteFolderRecursive(const IURI*, bool) override { refuse("deleteFolderRecursive"); }
    bool createFolder(const IURI*, bool) override { refuse("createFolder"); }

    // As the file system's message window would.
    void announce(bool mounted, const IURI* root);

    TFrailArray<IFileSystemVolumeListener> listeners;
    // Calls of addVolumeListener.
    int subscriptions = 0;

private:
    [[noreturn]] void refuse(const char* method) const;
};

// The disk through std::filesystem, for the manager's copies and moves of real files: it serves "file" URIs, and
// "alias" URIs that name the same paths but list their entries as "file" URIs. It has no recycle bin, and times
// nothing.
class CDiskFileSystem : public CFileSystemStub {
public:
    bool isSupportedURI(const IURI* uri) const override { return uri->isScheme("file") || uri->isScheme("alias"); }
    bool isNonFileURI(const IURI*) const override { return false; }
    P<IFileObject> getFileObject(const IURI* uri) override;
    P<IFileObjectCursor> getFolderCursor(const IURI* uri, const String& pattern) override;
    // Only with copiesItself, and then it tells the listener once, before it copies.
    void copyFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress) override;
    bool deleteFile(const IURI* uri, bool undoable) override;
    bool deleteFolder(const IURI* uri, bool undoable) override;
    bool deleteFolderRecursive(const IURI* uri, bool undoable) override;
    bool createFolder(const IURI* uri, bool failIfExists) override;

    bool copiesItself = false;
    // Folders, by URI, whose listing throws CFileAccessDeniedError.
    std::set<std::string> unreadable;
    // Names that every listing adds as folders, whatever they hold, as a foreign file system might.
    std::vector<std::string> strayFolders;
    // One line for each deletion: the URI, and " to the bin" when it is undoable.
    std::vector<std::string> deletions;
};

} // namespace tavo
