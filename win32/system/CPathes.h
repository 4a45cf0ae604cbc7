#pragma once

#include "core/object/CObject.h"
#include "data/uri/IPathes.h"

namespace tavo::win32 {

// The paths of Windows: file:///C:/dir/name is C:\dir\name, and file://server/share/name is \\server\share\name.
class CPathes : public CObject, public virtual IPathes {
public:
    String uriToPath(const IURI* uri, bool keepNonFile) const override;
    P<IURI> pathToURI(const String& path) const override;
    String getPathSeparator() const override;
    bool fileExists(const IURI* uri) const override;
    bool checkFileName(const String& name, String& invalid) const override;
    bool isSameOrInside(const IURI* item, const IURI* folder) const override;
    String expandEnvironmentStrings(const String& text) const override;
    String unexpandEnvironmentStrings(const String& text) const override;
};

// The path with the prefix that lifts MAX_PATH, where it needs one. Throws CError where it can take none.
String prefixLongPath(const String& path, bool isNT);

} // namespace tavo::win32
