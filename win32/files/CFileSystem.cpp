/*
 * Answers the plain questions about URIs and volume ids, and hands the listing of ids to the
 * helpers of VolumeIDs.h.
 */
#include "win32/files/CFileSystem.h"

#include "core/error/Errors.h"
#include "win32/files/VolumeIDs.h"

namespace tavo::win32 {
namespace {

constexpr const char* kFileScheme = "file";
constexpr const char* kShellIDScheme = "shellid";

} // namespace

CFileSystem::~CFileSystem() {
    cancelCopy_ = TRUE;
}

bool CFileSystem::isSupportedURI(const IURI* uri) const {
    return uri && (uri->isScheme(kFileScheme) || uri->isScheme(kShellIDScheme));
}

bool CFileSystem::isVolumeID(const String& id) const {
    // The qualifier is needed: unqualified, the name would find this member and call it without
    // end.
    return win32::isVolumeID(id);
}

P<IConstEnum> CFileSystem::getVolumeIDs(const String& scheme) {
    return listVolumeIDs(volumeManager_, scheme);
}

bool CFileSystem::isNonFileURI(const IURI* uri) const {
    // A null URI counts as a non-file one, and so does a "shellid" URI, though isSupportedURI()
    // accepts it.
    return !uri || !uri->isScheme(kFileScheme);
}

P<IBase> CFileSystem::reservedSlot16(IBase*) {
    return nullptr;
}

void CFileSystem::throwNotImplemented(const char* method) const {
    throw CMethodNotImplementedError(method, this);
}

} // namespace tavo::win32
