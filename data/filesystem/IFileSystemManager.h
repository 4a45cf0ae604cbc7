#pragma once

#include <cstdint>

#include "data/filesystem/IFileSystem.h"
#include "data/filesystem/IFileTimes.h"

namespace tavo {

// The one file system through which the library reaches files, folders, volumes and shell items: it sends each request
// to the registered file system that serves the URI, merges the lists of all of them, and copies and moves between
// any two URIs that a file system or a stream factory can open.
//
// Most requests go to the file system registered last that serves the URI; getFileInformation, isNonFileURI,
// createFolder and the deletions go to the one registered first. A URI that none serves throws
// CURITypeNotSupportedError, except where an operation says otherwise; the chosen file system's own errors pass
// through. A null URI is served by none, and no file system is asked about it; the size, time and existence queries,
// copies and moves throw CInvalidArgError for it, naming the argument. Any thread may call it. A file system runs under
// the manager's lock, which its thread may take again: it may call the manager, but must not wait for another thread
// that does.
class IFileSystemManager : public virtual IFileSystem {
public:
    // Keeps a reference. A file system added later takes precedence for the URIs that it serves.
    virtual void addFileSystem(IFileSystem* fileSystem) = 0;
    // Removes its first entry, if it has one.
    virtual void removeFileSystem(IFileSystem* fileSystem) = 0;

    // In bytes. Throws CFileNotFoundError for a folder URI, a folder or a missing file.
    virtual int64_t getFileSize(const IURI* uri) = 0;
    // Also of a folder named without its final "/". Throws CFileNotFoundError for a folder URI or a missing item.
    virtual P<IFileTimes> getFileTimes(const IURI* uri) = 0;
    // Never throw for a missing item. A file is named without a final "/", a folder with one.
    virtual bool fileExists(const IURI* uri) = 0;
    virtual bool folderExists(const IURI* uri) = 0;

    // Copies, then deletes the source, to the recycle bin where its file system has one. False, with the source kept,
    // when the listener stopped the copy.
    virtual bool moveFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress) = 0;
    virtual bool moveFileWithoutProgress(const IURI* source, const IURI* target, bool overwrite) = 0;
    // Copies the tree, then deletes the source tree to the recycle bin. Throws before anything changes when the source
    // is missing or cannot be listed, or when the two URIs, of one scheme, name the same folder or one inside the
    // other. With overwrite, a target folder that exists is replaced; a move that fails after that leaves the source
    // whole and the target half copied.
    virtual bool moveFolder(const IURI* source, const IURI* target, bool overwrite) = 0;
};

// Defined in win32/files. The manager starts with the Windows file system.
P<IFileSystemManager> createFileSystemManager();
P<IFileSystemManager>& getFileSystemManager();

} // namespace tavo
