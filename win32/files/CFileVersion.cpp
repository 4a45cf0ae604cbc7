/*
 * Splits the two 32-bit halves of a fixed version record into four numbers in the constructor; the
 * object never changes after that.
 */
#include "win32/files/CFileVersion.h"

#include "core/text/CStringFormat.h"

namespace tavo::win32 {

// dwFileVersionMS 0x00060001 gives 6 and 1, and dwFileVersionLS 0x1DB1446A gives 7601 and 17514.
CFileVersion::CFileVersion(const VS_FIXEDFILEINFO& fixed)
    : major_(HIWORD(fixed.dwFileVersionMS)),
      minor_(LOWORD(fixed.dwFileVersionMS)),
      build_(HIWORD(fixed.dwFileVersionLS)),
      revision_(LOWORD(fixed.dwFileVersionLS)) {}

int32_t CFileVersion::getMajor() const {
    return major_;
}

int32_t CFileVersion::getMinor() const {
    return minor_;
}

int32_t CFileVersion::getRevision() const {
    return revision_;
}

int32_t CFileVersion::getBuild() const {
    return build_;
}

int32_t CFileVersion::getExtraNumber() const {
    return 0;
}

int32_t CFileVersion::getVersionType() const {
    return kFileVersionType;
}

String CFileVersion::toString() const {
    // The order is that of the record, so the build comes before the revision.
    CStringFormat format("%d.%d.%d.%d");
    for (const int32_t number : {major_, minor_, build_, revision_})
        format.doInt(number, true);
    return format.getResult();
}

P<IVersion> makeFileVersion(const VS_FIXEDFILEINFO& fixed) {
    return createObject<CFileVersion>(fixed);
}

} // namespace tavo::win32
