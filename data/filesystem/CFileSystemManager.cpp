#include "data/filesystem/CFileSystemManager.h"

#include <algorithm>
#include <string>

#include "core/error/IStringLocalizer.h"
#include "core/text/Placeholders.h"
#include "data/collections/IArray.h"
#include "data/filesystem/CFileTimes.h"
#include "data/filesystem/ItemGate.h"
#include "data/filesystem/StagedTarget.h"
#include "data/filesystem/StreamCopy.h"
#include "data/stream/IStreamManager.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"

namespace tavo {
namespace {

constexpr int64_t kMicrosecondsPerMillisecond = 1000;

// Remembers whether the caller's listener stopped a copy, which a file system's copy does not report.
class CStopWatch : public CObject, public virtual IProgressListener {
public:
    explicit CStopWatch(IProgressListener* listener) : listener_(listener) {}

    bool onProgress(int64_t done, int64_t total) override {
        if (listener_->onProgress(done, total))
            return true;
        stopped_ = true;
        return false;
    }

    bool isStopped() const { return stopped_; }

private:
    const P<IProgressListener> listener_;
    bool stopped_ = false;
};

// A null URI where the manager itself reads the URI: refused, naming the argument, before anything is touched.
void requireURI(const IURI* uri, const char* argument, const char* method, const IBase* manager) {
    if (!uri)
        throw CInvalidArgError(argument, method, manager);
}

void requireURIs(const IURI* source, const IURI* target, const char* method, const IBase* manager) {
    requireURI(source, "source", method, manager);
    requireURI(target, "target", method, manager);
}

bool isFileURI(const IURI* uri) {
    return !uri->isEmpty() && !uri->isDirectory();
}

bool isFolderURI(const IURI* uri) {
    return !uri->isEmpty() && uri->isDirectory();
}

// A URI of the disk that names no item of its own (the current folder, a relative path, a device) is refused before
// anything is touched, as is a file or folder URI where the other is meant.
void requireFileURIs(const IURI* source, const IURI* target) {
    if (!isFileURI(source) || !isFileURI(target) || namesNoDiskItem(source) || namesNoDiskItem(target))
        throw CInvalidArgError();
}

void requireFolderURIs(const IURI* source, const IURI* target) {
    if (!isFolderURI(source) || !isFolderURI(target) || namesNoDiskItem(source) || namesNoDiskItem(target))
        throw CInvalidArgError();
}

CFileError makeError(const char* key, const char* defaultText, const IURI* source, const IURI* target) {
    return CFileError(fillPlaceholders(localize(key, defaultText),
                                       {{L"%SRC%", source->toString()}, {L"%DEST%", target->toString()}}));
}

CFileError makeMoveFolderError(const IURI* source, const IURI* target) {
    return makeError("tavo.CFileSystemManager.MoveFolderFailed", "Error moving folder '%SRC%' to '%DEST%'.", source,
                     target);
}

// Ignores the case of the scheme, and tells an empty authority from none no more than Windows does.
P<IURI> makeComparable(const IURI* folder) {
    const String host = folder->getHost();
    return createObject<CURI>(folder->getScheme().toLowerCase(), folder->getPath(), host.isNull() ? String() : host);
}

// By text for any file system, and by what they lead to for the disk's items, whose spellings are many (d./, the
// long prefix, short names, a shell item and its file).
bool overlap(const IURI* first, const IURI* second) {
    const P<IURI> left = makeComparable(first);
    const P<IURI> right = makeComparable(second);
    const IPathes& pathes = *getPathes();
    return pathes.isSameOrInside(left.get(), right.get()) || pathes.isSameOrInside(right.get(), left.get()) ||
           overlapOnDisk(first, second);
}

// The entry's place one level below the folder. A name that would lead elsewhere is refused, for the tree below that
// place is deleted when it is overwritten.
P<IURI> makeChildURI(const IURI* source, const IURI* folder, const String& name, bool isFolder) {
    if (!isOneSegment(name.toWide()))
        throw makeMoveFolderError(source, folder);
    return makeURIFromComponents(folder->getScheme(), folder->getAuthority(),
                                 folder->getPath() + name + (isFolder ? "/" : ""));
}

} // namespace

CFileSystemManager::~CFileSystemManager() {
    // A file system that outlives the manager must not call it.
    if (!volumeListeners_.isEmpty())
        subscribeToAll(false);
}

P<IFileSystem> CFileSystemManager::findServing(const IURI* uri, Order order) const {
    // Served by none, and no file system is asked: one that a host added may not expect it.
    if (!uri)
        return nullptr;
    // A copy, because a file system may add or remove file systems, itself included.
    FileSystems fileSystems(fileSystems_);
    if (order == Order::NewestFirst)
        std::ranges::reverse(fileSystems);
    for (const P<IFileSystem>& fileSystem : fileSystems) {
        if (fileSystem->isSupportedURI(uri))
            return fileSystem;
    }
    return nullptr;
}

P<IFileSystem> CFileSystemManager::getServing(const IURI* uri, Order order) const {
    if (P<IFileSystem> fileSystem = findServing(uri, order))
        return fileSystem;
    throw CURITypeNotSupportedError(uri);
}

P<IFileSystem> CFileSystemManager::findVolumeOwner(const String& id) const {
    const FileSystems fileSystems(fileSystems_);
    const auto owner = std::find_if(fileSystems.rbegin(), fileSystems.rend(),
                                    [&](const P<IFileSystem>& fileSystem) { return fileSystem->isVolumeID(id); });
    return owner != fileSystems.rend() ? *owner : nullptr;
}

template <class Answer>
P<IConstEnum> CFileSystemManager::mergeAll(Answer answer) const {
    const CMutexLock lock(mutex_);
    const P<IConstArray> merged = createEmptyConstArray();
    for (const P<IFileSystem>& fileSystem : FileSystems(fileSystems_)) {
        if (const P<IConstEnum> elements = answer(*fileSystem))
            merged->addAll(elements.get());
    }
    return merged->getConstEnum();
}

bool CFileSystemManager::isSupportedURI(const IURI* uri) const {
    const CMutexLock lock(mutex_);
    return findServing(uri, Order::NewestFirst) != nullptr;
}

bool CFileSystemManager::isVolumeID(const String& id) const {
    const CMutexLock lock(mutex_);
    return findVolumeOwner(id) != nullptr;
}

P<IFileSystemVolume> CFileSystemManager::getVolume(const IURI* uri) {
    const CMutexLock lock(mutex_);
    return getServing(uri, Order::NewestFirst)->getVolume(uri);
}

P<IFileSystemVolume> CFileSystemManager::getVolumeByID(const String& id) {
    const CMutexLock lock(mutex_);
    if (const P<IFileSystem> fileSystem = findVolumeOwner(id))
        return fileSystem->getVolumeByID(id);
    throw CInvalidVolumeIDError(id);
}

P<IConstEnum> CFileSystemManager::getVolumeIDs(const String& scheme) {
    return mergeAll([&](IFileSystem& fileSystem) { return fileSystem.getVolumeIDs(scheme); });
}

void CFileSystemManager::subscribeToAll(bool subscribe) {
    const FileSystems fileSystems(fileSystems_);
    std::for_each(fileSystems.rbegin(), fileSystems.rend(), [&](const P<IFileSystem>& fileSystem) {
        if (subscribe)
            fileSystem->addVolumeListener(this);
        else
            fileSystem->removeVolumeListener(this);
    });
}

void CFileSystemManager::addListener(IFileSystemVolumeListener* listener, bool strong) {
    if (!listener)
        throw CInvalidArgError("listener", strong ? "addOwnedVolumeListener" : "addVolumeListener", this);
    const CMutexLock lock(mutex_);
    if (strong)
        volumeListeners_.addStrong(listener);
    else
        volumeListeners_.add(listener);
    if (volumeListeners_.getCount() == 1)
        subscribeToAll(true);
}

void CFileSystemManager::addVolumeListener(IFileSystemVolumeListener* listener) {
    addListener(listener, false);
}

void CFileSystemManager::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    addListener(listener, true);
}

void CFileSystemManager::removeVolumeListener(IFileSystemVolumeListener* listener) {
    const CMutexLock lock(mutex_);
    if (volumeListeners_.remove(listener) && volumeListeners_.isEmpty())
        subscribeToAll(false);
}

int64_t CFileSystemManager::getFreeSpace(const IURI* uri) {
    const CMutexLock lock(mutex_);
    return getServing(uri, Order::NewestFirst)->getFreeSpace(uri);
}

P<IConstEnum> CFileSystemManager::getRootFolders() {
    return mergeAll([](IFileSystem& fileSystem) { return fileSystem.getRootFolders(); });
}

P<IConstEnum> CFileSystemManager::getPathHierarchy(const IURI* uri) {
    const CMutexLock lock(mutex_);
    return getServing(uri, Order::NewestFirst)->getPathHierarchy(uri);
}

P<IFileObjectCursor> CFileSystemManager::getFolderCursor(const IURI* uri, const String& pattern) {
    const CMutexLock lock(mutex_);
    return getServing(uri, Order::NewestFirst)->getFolderCursor(uri, pattern);
}

P<IFileObjectCursor> CFileSystemManager::getShellFolderCursor(const IURI* uri) {
    const CMutexLock lock(mutex_);
    return getServing(uri, Order::NewestFirst)->getShellFolderCursor(uri);
}

bool CFileSystemManager::isNonFileURI(const IURI* uri) const {
    const CMutexLock lock(mutex_);
    return getServing(uri, Order::OldestFirst)->isNonFileURI(uri);
}

P<IFileObject> CFileSystemManager::getFileObject(const IURI* uri) {
    const CMutexLock lock(mutex_);
    return getServing(uri, Order::NewestFirst)->getFileObject(uri);
}

P<IURI> CFileSystemManager::getDefaultIcon() {
    return nullptr;
}

P<IBase> CFileSystemManager::reservedSlot16(IBase*) {
    return nullptr;
}

P<IFileInformation> CFileSystemManager::getFileInformation(const IURI* uri) {
    const CMutexLock lock(mutex_);
    return getServing(uri, Order::OldestFirst)->getFileInformation(uri);
}

void CFileSystemManager::copyFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress) {
    requireURIs(source, target, "copyFile", this);
    copyFileOrStop(source, target, overwrite, progress);
}

bool CFileSystemManager::copyFileOrStop(const IURI* source, const IURI* target, bool overwrite,
                                        IProgressListener* progress) {
    requireFileURIs(source, target);
    P<CStopWatch> watch;
    if (progress)
        watch = createObject<CStopWatch>(progress);
    StreamCopyEnd end = StreamCopyEnd::Completed;
    {
        const CMutexLock lock(mutex_);
        if (const P<IFileSystem> fileSystem = findServing(target, Order::NewestFirst)) {
            try {
                fileSystem->copyFile(source, target, overwrite, watch.get());
                return !watch || !watch->isStopped();
            } catch (const CMethodNotImplementedError&) {
                // It cannot copy between these two: streams can.
            }
        }
        end = copyThroughStreams(source, target, overwrite, watch.get());
    }
    if (end == StreamCopyEnd::StoppedInTarget)
        discardStoppedTarget(target);
    return end == StreamCopyEnd::Completed;
}

// The streams that wrote the target remove it where no file system serves it, such as a disk path without a scheme:
// opened again, it goes when it closes.
void CFileSystemManager::discardStoppedTarget(const IURI* target) {
    {
        const CMutexLock lock(mutex_);
        if (const P<IFileSystem> fileSystem = findServing(target, Order::OldestFirst)) {
            fileSystem->deleteFile(target, false);
            return;
        }
    }
    if (const P<IOutStream> stopped =
            getStreamManager()->tryOpenOutStream(target, ShareMode::None, OpenMode::OpenExisting, true))
        stopped->close();
}

bool CFileSystemManager::targetExists(const IURI* target) {
    if (fileExists(target))
        return true;
    // No file system serves such a URI, but the disk's streams open it.
    return !target->hasScheme() && getPathes()->fileExists(target);
}

CFileSystemManager::StreamCopyEnd CFileSystemManager::copyThroughStreams(const IURI* source, const IURI* target,
                                                                         bool overwrite, IProgressListener* progress) {
    // A shell item and its file, say: the copy would empty the file before it read it, and a move would then delete
    // the only copy.
    if ((!overwrite && targetExists(target)) || isSameDiskItem(source, target))
        throw makeError("tavo.CFileSystemManager.CopyFile.Error.FileExists",
                        "Error copying file '%SRC%' to '%DEST%'. The file already exists.", source, target);
    // The source first: a source that cannot be read must not cost the target its contents.
    const P<IInStream> in = openInputStream(source, ShareMode::Read);
    // The file that the copy may replace stays whole until the new one is, where the disk can put one in the
    // other's place; a stopped or failed copy then takes its new file with it.
    if (const std::unique_ptr<StagedTarget> staged = overwrite ? stageTarget(target) : nullptr) {
        const bool completed = copyStream(in.get(), staged->getStream(), progress, kStreamCopyBufferSize);
        in->close();
        if (!completed)
            return StreamCopyEnd::Stopped;
        staged->replaceTarget();
        return StreamCopyEnd::Completed;
    }
    const P<IOutStream> out = openOutputStream(target, ShareMode::None, OpenMode::CreateAlways, false);
    const bool completed = copyStream(in.get(), out.get(), progress, kStreamCopyBufferSize);
    in->close();
    out->close();
    return completed ? StreamCopyEnd::Completed : StreamCopyEnd::StoppedInTarget;
}

bool CFileSystemManager::deleteFile(const IURI* uri, bool undoable) {
    const CMutexLock lock(mutex_);
    const P<IFileSystem> fileSystem = findServing(uri, Order::OldestFirst);
    return fileSystem && fileSystem->deleteFile(uri, undoable);
}

bool CFileSystemManager::deleteFolder(const IURI* uri, bool undoable) {
    const CMutexLock lock(mutex_);
    const P<IFileSystem> fileSystem = findServing(uri, Order::OldestFirst);
    return fileSystem && fileSystem->deleteFolder(uri, undoable);
}

bool CFileSystemManager::deleteFolderRecursive(const IURI* uri, bool undoable) {
    const CMutexLock lock(mutex_);
    const P<IFileSystem> fileSystem = findServing(uri, Order::OldestFirst);
    return fileSystem && fileSystem->deleteFolderRecursive(uri, undoable);
}

bool CFileSystemManager::createFolder(const IURI* uri, bool failIfExists) {
    const CMutexLock lock(mutex_);
    return getServing(uri, Order::OldestFirst)->createFolder(uri, failIfExists);
}

void CFileSystemManager::addFileSystem(IFileSystem* fileSystem) {
    if (!fileSystem)
        throw CInvalidArgError("fileSystem", "addFileSystem", this);
    const CMutexLock lock(mutex_);
    fileSystems_.emplace_back(fileSystem);
    if (!volumeListeners_.isEmpty())
        fileSystem->addVolumeListener(this);
}

void CFileSystemManager::removeFileSystem(IFileSystem* fileSystem) {
    const CMutexLock lock(mutex_);
    const auto entry = std::ranges::find(fileSystems_, fileSystem, &P<IFileSystem>::get);
    if (entry == fileSystems_.end())
        return;
    // Released only once the list is whole again: the file system's destructor may call the manager.
    const P<IFileSystem> removed = std::move(*entry);
    fileSystems_.erase(entry);
    removed->removeVolumeListener(this);
}

P<IFileObject> CFileSystemManager::tryGetFileObject(const IURI* uri) {
    try {
        return getFileObject(uri);
    } catch (const CError&) {
        return nullptr;
    }
}

int64_t CFileSystemManager::getFileSize(const IURI* uri) {
    requireURI(uri, "uri", "getFileSize", this);
    const P<IFileObject> object = isFileURI(uri) ? tryGetFileObject(uri) : nullptr;
    if (!object || object->isFolder())
        throw CFileNotFoundError(uri);
    return object->getSize();
}

P<IFileTimes> CFileSystemManager::getFileTimes(const IURI* uri) {
    requireURI(uri, "uri", "getFileTimes", this);
    const P<IFileObject> object = isFileURI(uri) ? tryGetFileObject(uri) : nullptr;
    if (!object)
        throw CFileNotFoundError(uri);
    return createFileTimes(object->getCreationTime() / kMicrosecondsPerMillisecond,
                           object->getLastAccessTime() / kMicrosecondsPerMillisecond,
                           object->getLastWriteTime() / kMicrosecondsPerMillisecond);
}

bool CFileSystemManager::fileExists(const IURI* uri) {
    requireURI(uri, "uri", "fileExists", this);
    const P<IFileObject> object = isFileURI(uri) ? tryGetFileObject(uri) : nullptr;
    return object && object->isFile();
}

bool CFileSystemManager::folderExists(const IURI* uri) {
    requireURI(uri, "uri", "folderExists", this);
    const P<IFileObject> object = isFolderURI(uri) ? tryGetFileObject(uri) : nullptr;
    return object && object->isFolder();
}

bool CFileSystemManager::moveFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress) {
    requireURIs(source, target, "moveFile", this);
    requireFileURIs(source, target);
    if (!copyFileOrStop(source, target, overwrite, progress))
        return false;
    return fileExists(target) && deleteFile(source, true);
}

bool CFileSystemManager::moveFileWithoutProgress(const IURI* source, const IURI* target, bool overwrite) {
    requireURIs(source, target, "moveFileWithoutProgress", this);
    return moveFile(source, target, overwrite, nullptr);
}

bool CFileSystemManager::moveFolder(const IURI* source, const IURI* target, bool overwrite) {
    requireURIs(source, target, "moveFolder", this);
    requireFolderURIs(source, target);
    // Either way the copy would run into itself, and the deletions would take the only copy with them.
    if (overlap(source, target))
        throw makeMoveFolderError(source, target);
    if (!folderExists(source))
        throw CFileNotFoundError(source);
    // Listed before the target is touched, so that a source that cannot be read leaves it as it was.
    const P<IFileObjectCursor> entries = getFolderCursor(source, nullString);
    moveFolderTree(source, target, overwrite, entries.get());
    return folderExists(target) && deleteFolderRecursive(source, true);
}

void CFileSystemManager::moveFolderTree(const IURI* source, const IURI* target, bool overwrite,
                                        IFileObjectCursor* entries) {
    if (overwrite && folderExists(target))
        deleteFolderRecursive(target, false);
    if (folderExists(target))
        throw makeError("tavo.CFileSystemManager.MoveFolderFailed.FolderExists",
                        "Error moving folder '%SRC%' to '%DEST%'. The folder already exists.", source, target);
    createFolder(target, false);
    if (!folderExists(target))
        throw makeError("tavo.CFileSystemManager.MoveFolderFailed.CreateFolder",
                        "Error moving folder '%SRC%' to '%DEST%'. Could not create the folder.", source, target);

    while (entries->moveNext()) {
        const P<IURI> child = entries->getURI();
        const bool isFolder = entries->isFolder();
        const P<IURI> childTarget = makeChildURI(source, target, child->getName(), isFolder);
        if (isFolder) {
            moveFolderTree(child.get(), childTarget.get(), overwrite, getFolderCursor(child.get(), nullString).get());
            continue;
        }
        try {
            copyFile(child.get(), childTarget.get(), overwrite, nullptr);
        } catch (const CError&) {
            throw makeMoveFolderError(source, target);
        }
    }
}

void CFileSystemManager::tellListeners(void (IFileSystemVolumeListener::*event)(IFileSystem*, const IURI*),
                                       const IURI* root) {
    const CMutexLock lock(mutex_);
    volumeListeners_.notify([&](IFileSystemVolumeListener& listener) { (listener.*event)(this, root); });
}

void CFileSystemManager::onVolumeMounted(IFileSystem*, const IURI* root) {
    tellListeners(&IFileSystemVolumeListener::onVolumeMounted, root);
}

void CFileSystemManager::onVolumeUnmounted(IFileSystem*, const IURI* root) {
    tellListeners(&IFileSystemVolumeListener::onVolumeUnmounted, root);
}

} // namespace tavo
