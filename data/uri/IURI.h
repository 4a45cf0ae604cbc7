#pragma once

#include "core/text/String.h"
#include "data/collections/IEnum.h"

namespace tavo {

// The name of whatever the library opens: scheme://userInfo@host:port/path?query#fragment. toString() is its text.
//
// An absent component is the null string, which is not an empty component. The Raw getters give a component as it is
// written, the others percent-decoded. A URI takes no lock: do not share one while resolve or relativize changes it.
class IURI : public virtual IBase {
public:
    virtual bool isEmpty() const = 0;
    // Has no scheme.
    virtual bool isRelative() const = 0;
    // False when no "/" follows the scheme; all the rest is then the path.
    virtual bool isHierarchical() const = 0;
    // The path ends with "/", which is how a folder is told from a file.
    virtual bool isDirectory() const = 0;

    virtual bool hasScheme() const = 0;
    // Ignores case.
    virtual bool isScheme(const String& scheme) const = 0;
    virtual String getScheme() const = 0;
    virtual String getSchemeSpecificPart() const = 0;
    virtual String getRawSchemeSpecificPart() const = 0;

    virtual bool hasAuthority() const = 0;
    virtual String getAuthority() const = 0;
    virtual String getRawAuthority() const = 0;
    virtual bool hasUserInfo() const = 0;
    virtual String getUserInfo() const = 0;
    virtual String getRawUserInfo() const = 0;
    virtual bool hasHost() const = 0;
    virtual String getHost() const = 0;
    virtual bool hasPort() const = 0;
    virtual String getPortString() const = 0;
    // -1 when absent.
    virtual int getPort() const = 0;

    virtual bool hasPath() const = 0;
    virtual String getPath() const = 0;
    virtual String getRawPath() const = 0;
    // The last segment, with its extension. A directory has none.
    virtual bool hasFileName() const = 0;
    virtual String getFileName() const = 0;
    virtual String getRawFileName() const = 0;
    // The file name, or the last segment of a directory.
    virtual bool hasName() const = 0;
    virtual String getName() const = 0;
    virtual String getRawName() const = 0;
    // An extension includes its ".". The test ignores case.
    virtual bool isExtension(const String& extension) const = 0;
    virtual bool hasExtension() const = 0;
    virtual String getExtension() const = 0;
    virtual String getRawExtension() const = 0;
    // The path before the name.
    virtual bool hasFolder() const = 0;
    virtual String getFolder() const = 0;
    virtual String getRawFolder() const = 0;
    // Null without a folder. Query and fragment stay.
    virtual P<IURI> getFolderURI() const = 0;
    // A copy of a directory, and else the folder URI.
    virtual P<IURI> getDirectoryURI() const = 0;

    virtual bool hasQuery() const = 0;
    virtual String getQuery() const = 0;
    virtual String getRawQuery() const = 0;
    // The names in "a=1&b", as strings.
    virtual P<IEnum> getQueryParts() const = 0;
    // Ignores the name's case. The null string when absent.
    virtual String getQueryValue(const String& name) const = 0;

    virtual bool hasFragment() const = 0;
    virtual String getFragment() const = 0;
    virtual String getRawFragment() const = 0;

    // The path, or the folder, is "/".
    virtual bool isRootPath() const = 0;
    virtual bool isRootFolder() const = 0;

    // These change this URI, or leave it as it is where they do not apply.
    virtual void resolve(const IURI* base) = 0;
    virtual void relativize(const IURI* baseFolder) = 0;

    virtual P<IURI> clone() const = 0;
    // The text with everything outside ASCII percent-encoded.
    virtual String toASCIIString() const = 0;
    virtual String toUTF8String() const = 0;
};

} // namespace tavo
