#include "win32/system/CSystem.h"

// Simple file and folder operations on URIs. Not built yet: each operation
// throws CMethodNotImplementedError naming it.
namespace tavo::win32 {

bool CSystem::fileExists(const IURI*) const {
    throwNotImplemented("CSystem::fileExists");
}

bool CSystem::folderExists(const IURI*) const {
    throwNotImplemented("CSystem::folderExists");
}

int64_t CSystem::getFileSize(const IURI*) const {
    throwNotImplemented("CSystem::getFileSize");
}

P<IFileInformation> CSystem::getFileInformation(const IURI*) const {
    throwNotImplemented("CSystem::getFileInformation");
}

void CSystem::moveFileWithProgress(const IURI*, const IURI*, bool, IFileProgressListener*) {
    throwNotImplemented("CSystem::moveFileWithProgress");
}

void CSystem::moveFile(const IURI*, const IURI*, bool) {
    throwNotImplemented("CSystem::moveFile");
}

void CSystem::moveFolder(const IURI*, const IURI*, bool) {
    throwNotImplemented("CSystem::moveFolder");
}

void CSystem::copyFileWithProgress(const IURI*, const IURI*, bool, IFileProgressListener*) {
    throwNotImplemented("CSystem::copyFileWithProgress");
}

void CSystem::copyFile(const IURI*, const IURI*, bool) {
    throwNotImplemented("CSystem::copyFile");
}

P<IURI> CSystem::copyFileIntoFolder(const IURI*, const IURI*, IFileProgressListener*) {
    throwNotImplemented("CSystem::copyFileIntoFolder");
}

bool CSystem::deleteFile(const IURI*) {
    throwNotImplemented("CSystem::deleteFile");
}

bool CSystem::deleteFileUndoable(const IURI*) {
    throwNotImplemented("CSystem::deleteFileUndoable");
}

bool CSystem::deleteFolder(const IURI*) {
    throwNotImplemented("CSystem::deleteFolder");
}

bool CSystem::deleteFolderRecursive(const IURI*) {
    throwNotImplemented("CSystem::deleteFolderRecursive");
}

bool CSystem::deleteFolderUndoable(const IURI*) {
    throwNotImplemented("CSystem::deleteFolderUndoable");
}

bool CSystem::createFolder(const IURI*, bool) {
    throwNotImplemented("CSystem::createFolder");
}

P<IFileTimes> CSystem::getFileTimes(const IURI*) const {
    throwNotImplemented("CSystem::getFileTimes");
}

} // namespace tavo::win32
