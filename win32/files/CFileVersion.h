#pragma once

#include <windows.h>

#include "core/object/CObject.h"
#include "data/filesystem/IVersion.h"

namespace tavo::win32 {

// The file version of a version resource, such as 6.1.7601.17514. Make it with makeFileVersion().
class CFileVersion : public CObject, public virtual IVersion {
public:
    explicit CFileVersion(const VS_FIXEDFILEINFO& fixed);

    int32_t getMajor() const override;
    int32_t getMinor() const override;
    int32_t getRevision() const override;
    int32_t getBuild() const override;
    int32_t getExtraNumber() const override;
    int32_t getVersionType() const override;
    // Major, minor, build and revision.
    String toString() const override;

private:
    int32_t major_;
    int32_t minor_;
    int32_t build_;
    int32_t revision_;
};

P<IVersion> makeFileVersion(const VS_FIXEDFILEINFO& fixed);

} // namespace tavo::win32
