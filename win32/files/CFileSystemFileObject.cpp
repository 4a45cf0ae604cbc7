/*
 * Takes a snapshot of one file, folder or drive root when the object is made, and answers for
 * kind, size, times and attributes from it without asking the disk again. Ordinary items are
 * described by a file search, drive roots by their attributes, label and volume device. The
 * setters write to the disk first, finding the item by its URI, and change the snapshot only
 * afterwards, so a write that throws leaves it as it was.
 */
#include "win32/files/CFileSystemFileObject.h"

#include <array>

#include "core/error/Win32Error.h"
#include "core/thread/KernelHandle.h"
#include "data/filesystem/IFileTypesManager.h"
#include "data/uri/IPathes.h"
#include "win32/files/FileFindData.h"
#include "win32/files/ShellNamespace.h"
#include "win32/system/FileTime.h"
#include "win32/system/FindHandle.h"

namespace tavo::win32 {
namespace {

constexpr size_t kDriveRootLength = 3;
constexpr wchar_t kVolumeDevicePrefix[] = LR"(\\.\)";
// Keeps the short open in setFileCreationTime() from clashing with programs that have the item
// open for reading, writing or deletion.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// C:\, which FindFirstFileW() cannot describe.
bool isDriveRoot(std::wstring_view path) {
    return path.size() == kDriveRootLength && path[1] == L':';
}

String nameDrive(const String& drive) {
    std::array<wchar_t, MAX_PATH> label{};
    // Windows wants the root with its backslash, so C: is asked about as C:\. A drive that gives
    // no answer, such as one without a disk in it, goes by its bare name.
    if (!GetVolumeInformationW((drive + "\\").toWide().c_str(), label.data(), label.size(), nullptr, nullptr, nullptr,
                               nullptr, 0))
        return drive;
    return nameDriveRoot(drive, String::fromWChar(label.data()));
}

// A volume device has no size as a file has one; its times are those that Windows gives for it.
void readDriveRoot(const String& drive, WIN32_FIND_DATAW& findData) {
    // Without a final backslash \\.\C: is the volume, not its root folder. Access 0 is enough to
    // ask for size and times. When the open fails, both stay zero and the object is still made.
    const KernelHandle volume(CreateFileW((kVolumeDevicePrefix + drive.toWide()).c_str(), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!volume)
        return;
    DWORD high = 0;
    const DWORD low = GetFileSize(volume.get(), &high);
    // INVALID_FILE_SIZE with an error is a failure, not 4 GiB less one byte.
    if (low != INVALID_FILE_SIZE || GetLastError() == NO_ERROR) {
        findData.nFileSizeLow = low;
        findData.nFileSizeHigh = high;
    }
    // All three times are cleared together, so that none is left half read.
    if (!GetFileTime(volume.get(), &findData.ftCreationTime, &findData.ftLastAccessTime, &findData.ftLastWriteTime))
        findData.ftCreationTime = findData.ftLastAccessTime = findData.ftLastWriteTime = FILETIME{};
}

} // namespace

String nameDriveRoot(const String& drive, const String& label) {
    return label.isEmpty() ? drive : label + " (" + drive + ")";
}

CFileSystemFileObject::CFileSystemFileObject(const IURI* uri) {
    std::wstring path = pathFromURI(uri, false).toWide();
    if (isDriveRoot(path)) {
        // The attributes also tell whether the root is there; unlike the label and the volume's
        // data, they must be had, or the constructor throws.
        findData_.dwFileAttributes = GetFileAttributesW(path.c_str());
        if (findData_.dwFileAttributes == INVALID_FILE_ATTRIBUTES)
            raiseLastError(uri);
        // The drive is passed on without a separator, since both helpers put their own characters
        // around it.
        const String drive = uri->getName();
        name_ = nameDrive(drive);
        readDriveRoot(drive, findData_);
    } else {
        if (path.ends_with(L'\\') || path.ends_with(L'/'))
            path.pop_back();
        const FindHandle search(FindFirstFileW(path.c_str(), &findData_));
        if (!search)
            raiseLastError(uri);
        // The name comes from the disk, not from the URI: a URI that says README.TXT for
        // Readme.txt gives Readme.txt.
        name_ = nameOf(findData_);
    }
    uri_ = uri->clone();
}

uint32_t CFileSystemFileObject::setFileAttributes(const IURI* uri, int32_t flags) {
    const std::wstring path = pathFromURI(uri, false).toWide();
    // The word is read afresh rather than taken from a snapshot, so that attributes changed since
    // then are kept.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        raiseLastError();
    // A read-only file with the archive attribute, 0x21, given kFileHidden alone becomes 0x22:
    // hidden is set, read-only cleared and archive kept.
    const DWORD changed = withFlags(attributes, flags);
    if (!SetFileAttributesW(path.c_str(), changed))
        raiseLastError();
    return changed;
}

void CFileSystemFileObject::setFileCreationTime(const IURI* uri, Time time) {
    // Folders open only with backup semantics, and they have creation times too.
    const KernelHandle file(CreateFileW(pathFromURI(uri, false).toWide().c_str(), FILE_WRITE_ATTRIBUTES, kShareAll,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
    if (!file)
        raiseLastError();
    FILETIME creation;
    microsecondsToFileTime(time, &creation);
    if (!SetFileTime(file.get(), &creation, nullptr, nullptr))
        raiseLastError();
}

FileKind CFileSystemFileObject::getKind() const {
    return kindOf(findData_);
}

bool CFileSystemFileObject::isFile() const {
    return getKind() == FileKind::File;
}

bool CFileSystemFileObject::isFolder() const {
    return getKind() == FileKind::Folder;
}

bool CFileSystemFileObject::hasSubFolders() const {
    // Every folder answers true, an empty one too, which saves a search of the disk.
    return isFolder();
}

bool CFileSystemFileObject::isFileSystemAncestor() const {
    return isFolder();
}

String CFileSystemFileObject::getName() const {
    return name_;
}

int64_t CFileSystemFileObject::getSize() const {
    return sizeOf(findData_);
}

Time CFileSystemFileObject::getLastAccessTime() const {
    return timeOf(findData_.ftLastAccessTime);
}

Time CFileSystemFileObject::getLastWriteTime() const {
    return timeOf(findData_.ftLastWriteTime);
}

Time CFileSystemFileObject::getCreationTime() const {
    return timeOf(findData_.ftCreationTime);
}

void CFileSystemFileObject::setCreationTime(Time time) {
    setFileCreationTime(uri_.get(), time);
    // The snapshot takes the time that was asked for and does not read it back; a file system with
    // coarser times, such as FAT, may hold a rounded one.
    microsecondsToFileTime(time, &findData_.ftCreationTime);
}

int32_t CFileSystemFileObject::getAttributes() const {
    return flagsOf(findData_.dwFileAttributes);
}

void CFileSystemFileObject::setAttributes(int32_t flags) {
    // The whole word that was written is stored, so attributes that others changed since the
    // snapshot come in with it.
    findData_.dwFileAttributes = setFileAttributes(uri_.get(), flags);
}

P<IURI> CFileSystemFileObject::getURI() const {
    // The caller shares this URI with the object, and the setters find the item through it.
    return uri_;
}

P<IURI> CFileSystemFileObject::getIconURI(bool open) const {
    return getIconURIForURI(uri_.get(), open);
}

String CFileSystemFileObject::getTypeName() const {
    // Only the URI's extension decides the type; an extension without a known type gives the null
    // string.
    const P<IFileType> type = getFileTypesManager()->getFileTypeForExtension(uri_->getExtension());
    return type ? type->getName() : nullString;
}

P<IFileObject> makeFileSystemFileObject(const IURI* uri) {
    return createObject<CFileSystemFileObject>(uri);
}

} // namespace tavo::win32
