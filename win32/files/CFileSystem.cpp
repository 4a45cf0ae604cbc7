#include "win32/files/CFileSystem.h"

#include "core/error/Errors.h"
#include "win32/files/VolumeIDs.h"

namespace tavo::win32 {
namespace {

constexpr const char* kFileScheme = "file";
constexpr const char* kShellIDScheme = "shellid";

} // namespace

bool CFileSystem::isSupportedURI(const IURI* uri) const {
    return uri && (uri->isScheme(kFileScheme) || uri->isScheme(kShellIDScheme));
}

bool CFileSystem::isVolumeID(const String& id) const {
    return win32::isVolumeID(id);
}

P<IFileSystemVolume> CFileSystem::getVolume(const IURI*) {
    throwNotImplemented("CFileSystem::getVolume");
}

P<IFileSystemVolume> CFileSystem::getVolumeByID(const String&) {
    throwNotImplemented("CFileSystem::getVolumeByID");
}

P<IConstEnum> CFileSystem::getVolumeIDs(const String& scheme) {
    return listVolumeIDs(volumeManager_, scheme);
}

void CFileSystem::addVolumeListener(IFileSystemVolumeListener*) {
    throwNotImplemented("CFileSystem::addVolumeListener");
}

void CFileSystem::addOwnedVolumeListener(IFileSystemVolumeListener*) {
    throwNotImplemented("CFileSystem::addOwnedVolumeListener");
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener*) {
    throwNotImplemented("CFileSystem::removeVolumeListener");
}

int64_t CFileSystem::getFreeSpace(const IURI*) {
    throwNotImplemented("CFileSystem::getFreeSpace");
}

P<IConstEnum> CFileSystem::getRootFolders() {
    throwNotImplemented("CFileSystem::getRootFolders");
}

P<IConstEnum> CFileSystem::getPathHierarchy(const IURI*) {
    throwNotImplemented("CFileSystem::getPathHierarchy");
}

P<IFileObjectCursor> CFileSystem::getFolderCursor(const IURI*, const String&) {
    throwNotImplemented("CFileSystem::getFolderCursor");
}

P<IFileObjectCursor> CFileSystem::getShellFolderCursor(const IURI*) {
    throwNotImplemented("CFileSystem::getShellFolderCursor");
}

bool CFileSystem::isNonFileURI(const IURI* uri) const {
    return !uri || !uri->isScheme(kFileScheme);
}

P<IFileObject> CFileSystem::getFileObject(const IURI*) {
    throwNotImplemented("CFileSystem::getFileObject");
}

P<IURI> CFileSystem::getDefaultIcon() {
    throwNotImplemented("CFileSystem::getDefaultIcon");
}

P<IBase> CFileSystem::reservedSlot16(IBase*) {
    return nullptr;
}

P<IFileInformation> CFileSystem::getFileInformation(const IURI*) {
    throwNotImplemented("CFileSystem::getFileInformation");
}

void CFileSystem::copyFile(const IURI*, const IURI*, bool, IProgressListener*) {
    throwNotImplemented("CFileSystem::copyFile");
}

bool CFileSystem::deleteFile(const IURI*, bool) {
    throwNotImplemented("CFileSystem::deleteFile");
}

bool CFileSystem::deleteFolder(const IURI*, bool) {
    throwNotImplemented("CFileSystem::deleteFolder");
}

bool CFileSystem::deleteFolderRecursive(const IURI*, bool) {
    throwNotImplemented("CFileSystem::deleteFolderRecursive");
}

bool CFileSystem::createFolder(const IURI*, bool) {
    throwNotImplemented("CFileSystem::createFolder");
}

void CFileSystem::throwNotImplemented(const char* method) const {
    throw CMethodNotImplementedError(method, this);
}

} // namespace tavo::win32
