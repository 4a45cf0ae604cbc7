#pragma once

#include "core/text/String.h"
#include "data/collections/IEnum.h"

// The ids of the Windows file system's volumes: "osfs:" and the volume name, such as
// osfs:\\?\Volume{GUID}\, or the root path, such as osfs:C:\, where Windows names no volumes.
namespace tavo::win32 {

class CVolumeManager;

inline constexpr const char* kVolumeIDPrefix = "osfs:";

// By the prefix, in its case; the rest is not looked at.
bool isVolumeID(const String& text);

// Strings: the id of every volume for the null scheme and for "file", in Windows' order, and none for any other
// scheme. A system that cannot list volumes gives its drives. Never throws: when Windows cannot tell, there are none.
P<IConstEnum> listVolumeIDs(const CVolumeManager& volumes, const String& scheme);

} // namespace tavo::win32
