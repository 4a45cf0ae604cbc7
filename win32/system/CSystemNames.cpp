#include "win32/system/CSystem.h"

// Temporary and unique files, valid names, and URIs moved from one folder to another. Not built yet: each operation
// throws CMethodNotImplementedError naming it.
namespace tavo::win32 {

P<IURI> CSystem::createTemporaryFile(const String&, const String&) {
    throwNotImplemented("CSystem::createTemporaryFile");
}

void CSystem::deleteTemporaryFiles() {
    throwNotImplemented("CSystem::deleteTemporaryFiles");
}

P<IURI> CSystem::createUniqueFile(const IURI*, const String&, const String&) {
    throwNotImplemented("CSystem::createUniqueFile");
}

P<IURI> CSystem::createTemporaryFolder(const String&, const String&) {
    throwNotImplemented("CSystem::createTemporaryFolder");
}

P<IURI> CSystem::createUniqueFolder(const IURI*, const String&, const String&) {
    throwNotImplemented("CSystem::createUniqueFolder");
}

String CSystem::makeValidFileName(const String&, const String&) const {
    throwNotImplemented("CSystem::makeValidFileName");
}

String CSystem::makeValidRelativePath(const String&, const String&, bool) const {
    throwNotImplemented("CSystem::makeValidRelativePath");
}

P<IURI> CSystem::rebaseURI(const IURI*, const IURI*, const IURI*) const {
    throwNotImplemented("CSystem::rebaseURI");
}

} // namespace tavo::win32
