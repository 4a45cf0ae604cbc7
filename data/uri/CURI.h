#pragma once

#include <string_view>

#include "core/object/CObject.h"
#include "data/uri/IURI.h"

namespace tavo {

// A URI, split and decoded once so that the getters only read. It may also be a local, a member or a base class.
// No URI argument may be null.
//
// The syntax has the shape of RFC 3986, with these differences: any text parses; characters outside ASCII stand
// unescaped; ".." may climb above the root; and a reference that is only a query drops the file name of its base.
class CURI : public CObject, public virtual IURI {
public:
    CURI() = default;
    // Dot segments stay in the raw path, and are removed from the decoded one. An authority whose port is not a number
    // has no user info, host or port.
    explicit CURI(const String& text);
    // From decoded texts, so a "%" is taken literally; null means absent. Throws CParseError for a bad port.
    CURI(const String& scheme, const String& path, const String& host = nullString, const String& port = nullString,
         const String& userInfo = nullString, const String& query = nullString, const String& fragment = nullString);
    explicit CURI(const IURI* other);
    CURI(const CURI& other) : CURI(&other) {}
    // The reference, resolved against the base.
    CURI(const IURI* base, const IURI* reference);

    CURI& operator=(const CURI& other);
    CURI& operator=(const IURI& other);
    void assign(const IURI* other);
    // Takes decoded text. Null removes the query.
    void setQuery(const String& query);

    String toString() const override;

    bool isEmpty() const override;
    bool isRelative() const override { return scheme_.isNull(); }
    bool isHierarchical() const override { return hierarchical_; }
    bool isDirectory() const override;

    bool hasScheme() const override { return !scheme_.isNull(); }
    bool isScheme(const String& scheme) const override;
    String getScheme() const override { return scheme_; }
    String getSchemeSpecificPart() const override { return schemeSpecificPart_.decoded; }
    String getRawSchemeSpecificPart() const override { return schemeSpecificPart_.raw; }

    bool hasAuthority() const override { return !authority_.decoded.isNull(); }
    String getAuthority() const override { return authority_.decoded; }
    String getRawAuthority() const override { return authority_.raw; }
    bool hasUserInfo() const override { return !userInfo_.decoded.isNull(); }
    String getUserInfo() const override { return userInfo_.decoded; }
    String getRawUserInfo() const override { return userInfo_.raw; }
    bool hasHost() const override { return !host_.isNull(); }
    String getHost() const override { return host_; }
    bool hasPort() const override { return !portText_.isNull(); }
    String getPortString() const override { return portText_; }
    int getPort() const override { return port_; }

    bool hasPath() const override { return !path_.decoded.isNull(); }
    String getPath() const override { return path_.decoded; }
    String getRawPath() const override { return path_.raw; }
    bool hasFileName() const override { return !fileName_.decoded.isNull(); }
    String getFileName() const override { return fileName_.decoded; }
    String getRawFileName() const override { return fileName_.raw; }
    bool hasName() const override { return !name_.decoded.isNull(); }
    String getName() const override { return name_.decoded; }
    String getRawName() const override { return name_.raw; }
    bool isExtension(const String& extension) const override;
    bool hasExtension() const override { return !extension_.decoded.isNull(); }
    String getExtension() const override { return extension_.decoded; }
    String getRawExtension() const override { return extension_.raw; }
    bool hasFolder() const override { return !folder_.decoded.isNull(); }
    String getFolder() const override { return folder_.decoded; }
    String getRawFolder() const override { return folder_.raw; }
    P<IURI> getFolderURI() const override;
    P<IURI> getDirectoryURI() const override;

    bool hasQuery() const override { return !query_.decoded.isNull(); }
    String getQuery() const override { return query_.decoded; }
    String getRawQuery() const override { return query_.raw; }
    P<IEnum> getQueryParts() const override;
    String getQueryValue(const String& name) const override;

    bool hasFragment() const override { return !fragment_.decoded.isNull(); }
    String getFragment() const override { return fragment_.decoded; }
    String getRawFragment() const override { return fragment_.raw; }

    bool isRootPath() const override;
    bool isRootFolder() const override;

    void resolve(const IURI* base) override;
    void relativize(const IURI* baseFolder) override;

    P<IURI> clone() const override;
    String toASCIIString() const override;
    String toUTF8String() const override;

private:
    static constexpr int kNoPort = -1;

    struct Component {
        static Component fromRaw(const String& raw);
        static Component fromRaw(std::wstring_view raw);
        static Component fromDecoded(const String& decoded, std::wstring_view allowed);

        String raw = nullString;
        String decoded = nullString;
    };

    void parse(std::wstring_view text);
    void parseSchemeSpecificPart(std::wstring_view text);
    void parseAuthority(std::wstring_view text);
    void assignAuthority(const IURI* other);
    void clearAuthority();
    void setRawPath(const String& path);
    void deriveFileParts();
    void rebuildSchemeSpecificPart();

    String scheme_ = nullString;
    Component schemeSpecificPart_;
    Component authority_;
    Component userInfo_;
    String host_ = nullString;
    String portText_ = nullString;
    int port_ = kNoPort;
    Component path_;
    Component fileName_;
    Component name_;
    Component extension_;
    Component folder_;
    Component query_;
    Component fragment_;
    bool hierarchical_ = true;
};

P<IURI> makeURIFromString(const String& text);
P<IURI> makeURICopy(const IURI* uri);
// These take decoded texts; null means absent. The whole authority becomes the host, as the name of a server must.
P<IURI> makeURIFromPath(const String& scheme, const String& path);
P<IURI> makeURIFromComponents(const String& scheme, const String& authority, const String& path,
                              const String& query = nullString, const String& fragment = nullString);

} // namespace tavo
