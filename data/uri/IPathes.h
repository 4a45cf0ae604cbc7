#pragma once

#include "core/text/String.h"
#include "data/uri/IURI.h"

namespace tavo {

// Converts between URIs and the paths of the operating system. Stateless, and so safe on any thread.
class IPathes : public virtual IBase {
public:
    // The path of a "file" URI or of one without a scheme, with the long-path prefix where it needs one. Any other
    // URI gives its own text with keepNonFile, and else the empty string. Throws CError for a path that holds U+0000,
    // and for a long one that can take no prefix.
    virtual String uriToPath(const IURI* uri, bool keepNonFile) const = 0;
    // A path without drive or server gives a relative URI.
    virtual P<IURI> pathToURI(const String& path) const = 0;
    virtual String getPathSeparator() const = 0;
    // False for a folder.
    virtual bool fileExists(const IURI* uri) const = 0;
    // Appends the characters that a file name must not hold to `invalid`, separated by ", ".
    virtual bool checkFileName(const String& name, String& invalid) const = 0;
    // Only a `folder` whose path ends with "/" has an inside. Case is ignored.
    virtual bool isSameOrInside(const IURI* item, const IURI* folder) const = 0;
    virtual String expandEnvironmentStrings(const String& text) const = 0;
    virtual String unexpandEnvironmentStrings(const String& text) const = 0;
};

// Defined in win32/system.
P<IPathes> createPathes();
P<IPathes>& getPathes();

String pathFromURI(const IURI* uri, bool keepNonFile);
P<IURI> uriFromPath(const String& path);

} // namespace tavo
