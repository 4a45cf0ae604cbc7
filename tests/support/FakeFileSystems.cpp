/*
 * Provides file systems for tests: a stub that records its listeners and refuses methods, and one
 * that works on the real disk whatever scheme its URIs have. pathOf and uriOf translate between
 * URIs and disk paths, and asFileError turns the standard library's exceptions into CFileError.
 * Tests steer the disk version through its public fields, such as unreadable and strayFolders, and
 * read back what it did from deletions.
 */
#include "tests/support/FakeFileSystems.h"

#include <windows.h>

#include <filesystem>

#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

fs::path pathOf(const IURI* uri) {
    const P<IURI> file = makeURIFromComponents("file", uri->getAuthority(), uri->getPath());
    fs::path path(pathFromURI(file.get(), false).toWide());
    return path.has_relative_path() && !path.has_filename() ? path.parent_path() : path;
}

// The trailing backslash is what marks a folder in the resulting URI.
P<IURI> uriOf(const fs::path& path, bool isFolder) {
    return uriFromPath(String::fromWide(path.native() + (isFolder ? L"\\" : L"")));
}

// What std::filesystem throws is none of the library's errors, which the manager expects.
template <class Work>
auto asFileError(const IURI* uri, Work work) {
    try {
        return work();
    } catch (const std::exception& error) {
        throw CFileError(String::fromUTF8(error.what()), uri);
    }
}

} // namespace

// next_ is the index after the current entry, and 0 before the first. At the end it stays put, so
// after a false the last entry is still the current one.
bool CFakeCursor::moveNext() {
    if (next_ == entries_.size())
        return false;
    ++next_;
    return true;
}

const IFileObject& CFakeCursor::current() const {
    if (next_ == 0)
        throw CInvalidObjectStateError("before the first entry", this);
    return *entries_[next_ - 1];
}

void CFileSystemStub::addVolumeListener(IFileSystemVolumeListener* listener) {
    listeners.add(listener);
    // Only listeners added here are counted, not the owned ones.
    ++subscriptions;
}

void CFileSystemStub::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    listeners.addStrong(listener);
}

void CFileSystemStub::announce(bool mounted, const IURI* root) {
    listeners.notify([&](IFileSystemVolumeListener& listener) {
        if (mounted)
            listener.onVolumeMounted(this, root);
        else
            listener.onVolumeUnmounted(this, root);
    });
}

void CFileSystemStub::refuse(const char* method) const {
    throw CMethodNotImplementedError(method, this);
}

P<IFileObject> CDiskFileSystem::getFileObject(const IURI* uri) {
    const fs::path path = pathOf(uri);
    std::error_code error;
    // The overload with an error code does not throw for a missing path, which then ends in the
    // null answer below.
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return nullptr;
    const bool isFolder = fs::is_directory(status);
    return createObject<CFakeFileObject>(uri->clone(), isFolder, isFolder ? 0 : fs::file_size(path));
}

P<IFileObjectCursor> CDiskFileSystem::getFolderCursor(const IURI* uri, const String&) {
    // The text of the URI has to match exactly, including a slash at its end.
    if (unreadable.contains(uri->toString().toStdString()))
        throw CFileAccessDeniedError(uri);
    std::vector<P<IFileObject>> entries;
    std::error_code error;
    // A folder that cannot be opened yields no entries and no error here, because the error code
    // takes it.
    for (const fs::directory_entry& entry : fs::directory_iterator(pathOf(uri), error)) {
        const bool isFolder = entry.is_directory();
        entries.push_back(createObject<CFakeFileObject>(uriOf(entry.path(), isFolder), isFolder));
    }
    // These are listed without a look at the disk, so a listing can name folders that
    // getFileObject does not find. The folder's own path has to end in a slash, as the name is
    // simply appended.
    for (const std::string& name : strayFolders) {
        const P<IURI> entry =
            makeURIFromComponents(uri->getScheme(), uri->getAuthority(), uri->getPath() + String::fromUTF8(name) + "/");
        entries.push_back(createObject<CFakeFileObject>(entry, true));
    }
    return createObject<CFakeCursor>(std::move(entries));
}

void CDiskFileSystem::copyFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress) {
    if (!copiesItself)
        IFileSystem::copyFile(source, target, overwrite, progress);
    asFileError(source, [&] {
        // The listener is asked once, before anything is written. If it answers false, the copy
        // ends without an error and without a target.
        if (progress && !progress->onProgress(0, fs::file_size(pathOf(source))))
            return;
        // Not std::filesystem::copy_file, which here cannot overwrite.
        if (!CopyFileW(pathOf(source).c_str(), pathOf(target).c_str(), !overwrite))
            throw CFileError("the copy failed", source);
    });
}

bool CDiskFileSystem::deleteFile(const IURI* uri, bool undoable) {
    // Recorded before the attempt, so failed deletions are listed too. The bin exists only in this
    // text: the file is really removed either way.
    deletions.push_back(uri->toString().toStdString() + (undoable ? " to the bin" : ""));
    return asFileError(uri, [&] { return fs::remove(pathOf(uri)); });
}

bool CDiskFileSystem::deleteFolder(const IURI* uri, bool undoable) {
    // Removes only an empty folder. One with content makes fs::remove throw, which arrives as a
    // CFileError.
    return deleteFile(uri, undoable);
}

bool CDiskFileSystem::deleteFolderRecursive(const IURI* uri, bool undoable) {
    deletions.push_back(uri->toString().toStdString() + (undoable ? " to the bin" : ""));
    // The count of removed items is 0 when nothing was there, which gives false.
    return asFileError(uri, [&] { return fs::remove_all(pathOf(uri)) > 0; });
}

bool CDiskFileSystem::createFolder(const IURI* uri, bool failIfExists) {
    // Creates missing parents too. create_directories returns false for a folder that exists
    // already, so the result is false only if failIfExists is set as well.
    return asFileError(uri, [&] { return fs::create_directories(pathOf(uri)) || !failIfExists; });
}

} // namespace tavo
