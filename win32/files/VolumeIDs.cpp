#include "win32/files/VolumeIDs.h"

#include "core/error/Errors.h"
#include "data/collections/Enumerations.h"
#include "data/collections/IArray.h"
#include "win32/files/CVolumeManager.h"

namespace tavo::win32 {

bool isVolumeID(const String& text) {
    return !text.isNull() && text->startsWithLatin1(kVolumeIDPrefix);
}

P<IConstEnum> listVolumeIDs(const CVolumeManager& volumes, const String& scheme) {
    const P<IArray> ids = createEmptyArray();
    if (!scheme.isNull() && !scheme->equalsLatin1("file"))
        return ids->getConstEnum();
    try {
        P<IConstEnum> names = volumes.hasVolumeMountPoints() ? volumes.getVolumeNames() : nullptr;
        if (!names)
            names = volumes.getLogicalDrives();
        while (names->hasMoreElements())
            ids->add((kVolumeIDPrefix + String(nextString(names))).get());
    } catch (const CError&) {
        ids->clear();
    }
    return ids->getConstEnum();
}

} // namespace tavo::win32
