/*
 * Walks a folder with an open Windows search and acts as the file object of the entry it stands
 * on. The constructor already finds the first entry, which the first moveNext() hands out; later
 * calls read on. An empty findHandle_ means that nothing is left, or that the search never began.
 * The getters read findData_, so they describe an entry only after moveNext() has answered true.
 * The setters build the entry's URI, write through CFileSystemFileObject and then change findData_
 * to match.
 */
#include "win32/files/CFileSystemFolderCursor.h"

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "data/filesystem/ItemGate.h"
#include "data/uri/IPathes.h"
#include "win32/files/CFileSystemFileObject.h"
#include "win32/files/FileFindData.h"
#include "win32/files/ShellNamespace.h"
#include "win32/system/FileTime.h"

namespace tavo::win32 {
namespace {

// Entries are resolved against the folder, so it must be named as a folder: file:///C:/a resolves "x" to
// file:///C:/x.
CURI asFolder(const IURI* uri) {
    // A URI without a path stays as it is, since a "/" added to it would name a root.
    if (uri->isDirectory() || !uri->hasPath() || uri->getPath().isEmpty())
        return CURI(uri);
    return CURI(uri->getScheme(), uri->getPath() + "/", uri->getHost(), uri->getPortString(), uri->getUserInfo(),
                uri->getQuery(), uri->getFragment());
}

// The dots, and what Wine lists of Unix names that Windows cannot hold: joined to the folder, "..\x" or "x." would
// lead to another item than the entry.
bool isUnlisted(const WIN32_FIND_DATAW& findData) {
    return !isOneSegment(nameOf(findData).toWide());
}

} // namespace

CFileSystemFolderCursor::CFileSystemFolderCursor(const IURI* folder, const String& pattern)
    : folderURI_(asFolder(folder)) {
    std::wstring path = pathFromURI(folder, false).toWide();
    // An empty path names no folder, and a search of "\*" would list the root of the current drive.
    if (!path.empty()) {
        if (!path.ends_with(L'\\') && !path.ends_with(L'/'))
            path += L'\\';
        // The folder C:\a with the pattern *.txt is searched as C:\a\*.txt.
        path += pattern.isEmpty() ? std::wstring(L"*") : pattern.toWide();
        findHandle_.reset(FindFirstFileW(path.c_str(), &findData_));
    }
    // A failed search throws nothing: a missing or unreadable folder looks like an empty one. The
    // record is cleared because Windows does not define what it holds then.
    if (!findHandle_)
        findData_ = {};
    // The first moveNext() hands out whatever stands here, so it must already be an entry to list.
    skipDotEntries();
}

void CFileSystemFolderCursor::readNext() {
    // Read into a local, so that findData_ keeps its last record when the search ends. The search
    // must be open; any failure of the call closes it and ends the listing.
    WIN32_FIND_DATAW next{};
    if (FindNextFileW(findHandle_.get(), &next))
        findData_ = next;
    else
        findHandle_.reset();
}

void CFileSystemFolderCursor::skipDotEntries() {
    // A loop, because unlisted entries may stand anywhere and in any number. The handle is tested
    // first, as readNext() may just have closed it.
    while (findHandle_ && isUnlisted(findData_))
        readNext();
}

bool CFileSystemFolderCursor::moveNext() {
    // With ".", ".." and "x" in the folder, the constructor stops at "x". The first call answers
    // true without reading on, the second finds the end and closes the search, and later ones stay
    // false.
    if (firstPending_) {
        firstPending_ = false;
        return static_cast<bool>(findHandle_);
    }
    if (findHandle_) {
        readNext();
        skipDotEntries();
    }
    return static_cast<bool>(findHandle_);
}

P<IFileObjectCursor> CFileSystemFolderCursor::createChildCursor() {
    if (!isFolder())
        throw CError(localize("tavo.win32.CFileSystemFolderCursor.notAFolder", "The file object is not a folder."));
    // The child lists everything: this cursor's pattern is not handed down.
    return makeFileSystemFolderCursor(getURI().get(), nullString);
}

FileKind CFileSystemFolderCursor::getKind() const {
    return kindOf(findData_);
}

bool CFileSystemFolderCursor::isFile() const {
    return getKind() == FileKind::File;
}

bool CFileSystemFolderCursor::isFolder() const {
    return getKind() == FileKind::Folder;
}

bool CFileSystemFolderCursor::hasSubFolders() const {
    return isFolder();
}

bool CFileSystemFolderCursor::isFileSystemAncestor() const {
    return isFolder();
}

String CFileSystemFolderCursor::getName() const {
    return nameOf(findData_);
}

int64_t CFileSystemFolderCursor::getSize() const {
    return sizeOf(findData_);
}

Time CFileSystemFolderCursor::getLastAccessTime() const {
    return timeOf(findData_.ftLastAccessTime);
}

Time CFileSystemFolderCursor::getLastWriteTime() const {
    return timeOf(findData_.ftLastWriteTime);
}

Time CFileSystemFolderCursor::getCreationTime() const {
    return timeOf(findData_.ftCreationTime);
}

void CFileSystemFolderCursor::setCreationTime(Time time) {
    CFileSystemFileObject::setFileCreationTime(getURI().get(), time);
    microsecondsToFileTime(time, &findData_.ftCreationTime);
}

int32_t CFileSystemFolderCursor::getAttributes() const {
    return flagsOf(findData_.dwFileAttributes);
}

void CFileSystemFolderCursor::setAttributes(int32_t flags) {
    findData_.dwFileAttributes = CFileSystemFileObject::setFileAttributes(getURI().get(), flags);
}

P<IURI> CFileSystemFolderCursor::getURI() const {
    const String name = getName();
    // A relative reference of the name alone, so that its characters are percent-encoded.
    P<IURI> entry = createObject<CURI>(nullString, isFolder() ? name + "/" : name);
    entry->resolve(&folderURI_);
    return entry;
}

P<IURI> CFileSystemFolderCursor::getIconURI(bool open) const {
    return getIconURIForURI(getURI().get(), open);
}

String CFileSystemFolderCursor::getTypeName() const {
    return nullString;
}

P<IFileObjectCursor> makeFileSystemFolderCursor(const IURI* folder, const String& pattern) {
    return createObject<CFileSystemFolderCursor>(folder, pattern);
}

} // namespace tavo::win32
