#include "data/uri/CURI.h"

#include <cwchar>
#include <string>

#include "core/error/Errors.h"
#include "core/text/Tokenizers.h"
#include "data/collections/CArray.h"
#include "data/uri/PathSegments.h"
#include "data/uri/PercentEncoding.h"
#include "data/values/Scalars.h"

namespace tavo {
namespace {

constexpr size_t kNone = std::wstring_view::npos;

// Removes and returns what `text` holds before the first of the delimiters.
std::wstring_view takeUntil(std::wstring_view& text, std::wstring_view delimiters) {
    const std::wstring_view taken = text.substr(0, text.find_first_of(delimiters));
    text.remove_prefix(taken.size());
    return taken;
}

bool skip(std::wstring_view& text, std::wstring_view prefix) {
    const bool found = text.starts_with(prefix);
    if (found)
        text.remove_prefix(prefix.size());
    return found;
}

// A component between its delimiters, or nothing when it is absent.
std::wstring delimited(const wchar_t* before, const String& component, const wchar_t* after = L"") {
    return component.isNull() ? std::wstring() : before + component.toWide() + after;
}

// The raw path as the text of a URI must give it. Without an authority, a "//" would begin one; without a scheme
// either, a colon in the first segment would end one. Neither escape changes the decoded path.
std::wstring unambiguousPath(std::wstring path, bool hasScheme, bool hasAuthority) {
    if (hasAuthority)
        return path;
    if (path.starts_with(L"//"))
        return L"/." + path;
    if (!hasScheme) {
        for (size_t colon = path.find(L':'); colon < path.find(L'/'); colon = path.find(L':', colon))
            path.replace(colon, 1, L"%3A");
    }
    return path;
}

// On UTF-16 units: the operations on characters pass over half a surrogate pair, which a file's name may hold.
bool startsWithSlash(const String& text) {
    return text.toWide().starts_with(L'/');
}

int parsePort(const String& text) {
    const int port = CInt::parseUnsigned(text, 10);
    // parseUnsigned wraps around, which would name another port.
    if (std::wcstoll(text.toWide().c_str(), nullptr, 10) != port)
        throw CParseError("Error parsing integer.");
    return port;
}

} // namespace

CURI::Component CURI::Component::fromRaw(const String& raw) {
    return {raw, percentDecode(raw)};
}

CURI::Component CURI::Component::fromRaw(std::wstring_view raw) {
    return fromRaw(String::fromWide(raw));
}

CURI::Component CURI::Component::fromDecoded(const String& decoded, std::wstring_view allowed) {
    return fromRaw(percentEncode(decoded, allowed));
}

CURI::CURI(const String& text) {
    parse(percentDecodeNonASCII(text).toWide());
}

CURI::CURI(const String& scheme, const String& path, const String& host, const String& port, const String& userInfo,
           const String& query, const String& fragment)
    : scheme_(scheme),
      userInfo_(Component::fromDecoded(userInfo, kAllowedInUserInfo)),
      host_(host),
      portText_(port),
      port_(port.isNull() ? kNoPort : parsePort(port)),
      query_(Component::fromDecoded(query, kAllowedInQueryOrFragment)),
      fragment_(Component::fromDecoded(fragment, kAllowedInQueryOrFragment)) {
    if (!userInfo.isNull() || !host.isNull() || !port.isNull())
        authority_ = Component::fromRaw(delimited(L"", userInfo_.raw, L"@") + host.toWide() + delimited(L":", port));
    if (!path.isNull()) {
        const String rawPath = percentEncode(path, kAllowedInPath);
        const bool needsSlash = !host.isNull() && !startsWithSlash(rawPath);
        setRawPath(removeDotSegments(needsSlash ? "/" + rawPath : rawPath));
    }
    rebuildSchemeSpecificPart();
}

CURI::CURI(const IURI* other) {
    assign(other);
}

CURI::CURI(const IURI* base, const IURI* reference) : CURI(reference) {
    CURI::resolve(base);
}

CURI& CURI::operator=(const CURI& other) {
    assign(&other);
    return *this;
}

CURI& CURI::operator=(const IURI& other) {
    assign(&other);
    return *this;
}

void CURI::assign(const IURI* other) {
    scheme_ = other->getScheme();
    schemeSpecificPart_ = {other->getRawSchemeSpecificPart(), other->getSchemeSpecificPart()};
    assignAuthority(other);
    path_ = {other->getRawPath(), other->getPath()};
    fileName_ = {other->getRawFileName(), other->getFileName()};
    name_ = {other->getRawName(), other->getName()};
    extension_ = {other->getRawExtension(), other->getExtension()};
    folder_ = {other->getRawFolder(), other->getFolder()};
    query_ = {other->getRawQuery(), other->getQuery()};
    fragment_ = {other->getRawFragment(), other->getFragment()};
    hierarchical_ = other->isHierarchical();
}

void CURI::setQuery(const String& query) {
    query_ = Component::fromDecoded(query, kAllowedInQueryOrFragment);
    rebuildSchemeSpecificPart();
}

String CURI::toString() const {
    return String::fromWide(delimited(L"", scheme_, L":") + schemeSpecificPart_.raw.toWide());
}

bool CURI::isEmpty() const {
    return !hasScheme() && !hasUserInfo() && !hasHost() && !hasPort() && !hasQuery() && !hasFragment() &&
           path_.decoded.isEmpty();
}

bool CURI::isDirectory() const {
    return path_.decoded.toWide().ends_with(L'/');
}

bool CURI::isScheme(const String& scheme) const {
    return hasScheme() && scheme_->equalsNoCase(scheme.get());
}

bool CURI::isExtension(const String& extension) const {
    return extension_.decoded->equalsNoCase(extension.get());
}

P<IURI> CURI::getFolderURI() const {
    if (!hasFolder())
        return nullptr;
    return createObject<CURI>(scheme_, folder_.decoded, host_, portText_, userInfo_.decoded, query_.decoded,
                              fragment_.decoded);
}

P<IURI> CURI::getDirectoryURI() const {
    return isDirectory() ? makeURICopy(this) : getFolderURI();
}

P<IEnum> CURI::getQueryParts() const {
    const auto names = createObject<CArray>();
    for (CStringTokenizerEnum parts(query_.decoded, L'&'); parts.hasMoreElements();) {
        const String part = parts.nextElement();
        const IString::Position equals = part->findChar('=');
        names->add((equals.isFound() ? part.substring(IString::kBegin, equals) : part).get());
    }
    return names->getEnum();
}

String CURI::getQueryValue(const String& name) const {
    const String prefix = String::fromWide(name.toWide() + L'=');
    IString::Position position = IString::kBegin;
    while (const P<IString> part = query_.decoded->nextTokenChar(position, '&')) {
        if (part->startsWithNoCase(prefix.get()))
            return percentDecode(part->substringFromIndex(prefix.getLength()));
    }
    return nullString;
}

bool CURI::isRootPath() const {
    return path_.decoded == "/";
}

bool CURI::isRootFolder() const {
    return folder_.decoded == "/";
}

void CURI::resolve(const IURI* base) {
    if (hasScheme())
        return;
    if (!hasAuthority() && !hasPath() && !hasQuery()) {
        const Component fragment = fragment_;
        assign(base);
        fragment_ = fragment;
    } else {
        scheme_ = base->getScheme();
        if (!hasAuthority()) {
            assignAuthority(base);
            const String basePath = base->hasAuthority() && !base->hasPath() ? String("/") : base->getRawPath();
            setRawPath(startsWithSlash(path_.raw) ? path_.raw : mergePaths(basePath, path_.raw));
        }
    }
    rebuildSchemeSpecificPart();
}

void CURI::relativize(const IURI* baseFolder) {
    if (isRelative() || baseFolder->isRelative() || scheme_ != baseFolder->getScheme() ||
        !authority_.decoded->equalsNoCase(baseFolder->getAuthority().get()))
        return;
    const String path = makeRelativePath(baseFolder->getRawPath(), path_.raw);
    if (path.isNull())
        return;
    scheme_ = nullString;
    hierarchical_ = true;
    clearAuthority();
    setRawPath(path);
    rebuildSchemeSpecificPart();
}

P<IURI> CURI::clone() const {
    return makeURICopy(this);
}

String CURI::toASCIIString() const {
    return percentEncodeNonASCII(toString());
}

String CURI::toUTF8String() const {
    return String::toUTF8(toString());
}

void CURI::parse(std::wstring_view text) {
    std::wstring_view rest = text;
    const std::wstring_view scheme = takeUntil(rest, L":/?#");
    if (skip(rest, L":")) {
        scheme_ = String::fromWide(scheme);
        text = rest;
    }
    parseSchemeSpecificPart(text);
}

void CURI::parseSchemeSpecificPart(std::wstring_view text) {
    schemeSpecificPart_ = Component::fromRaw(text);
    hierarchical_ = scheme_.isNull() || text.starts_with(L'/');
    if (!hierarchical_) {
        setRawPath(schemeSpecificPart_.raw);
        return;
    }
    if (skip(text, L"//"))
        parseAuthority(takeUntil(text, L"/?#"));
    if (const std::wstring_view path = takeUntil(text, L"?#"); !path.empty())
        setRawPath(String::fromWide(path));
    if (skip(text, L"?"))
        query_ = Component::fromRaw(takeUntil(text, L"#"));
    if (skip(text, L"#"))
        fragment_ = Component::fromRaw(text);
}

void CURI::parseAuthority(std::wstring_view text) {
    authority_ = Component::fromRaw(text);
    const size_t at = text.find(L'@');
    std::wstring_view host = at == kNone ? text : text.substr(at + 1);

    // The colons of "[::1]" begin no port.
    if (const size_t colon = host.find_last_of(L":]"); colon != kNone && host[colon] == L':') {
        const String portText = String::fromWide(host.substr(colon + 1));
        try {
            port_ = parsePort(portText);
        } catch (const CParseError&) {
            return;
        }
        portText_ = portText;
        host = host.substr(0, colon);
    }
    host_ = String::fromWide(host);
    if (at != kNone)
        userInfo_ = Component::fromRaw(text.substr(0, at));
}

// Copies instead of parsing again, which would split a server name such as "files@SSL".
void CURI::assignAuthority(const IURI* other) {
    authority_ = {other->getRawAuthority(), other->getAuthority()};
    userInfo_ = {other->getRawUserInfo(), other->getUserInfo()};
    host_ = other->getHost();
    portText_ = other->getPortString();
    port_ = other->getPort();
}

void CURI::clearAuthority() {
    authority_ = userInfo_ = {};
    host_ = portText_ = nullString;
    port_ = kNoPort;
}

void CURI::setRawPath(const String& path) {
    const String raw =
        path.isNull() || !hierarchical_
            ? path
            : String::fromWide(unambiguousPath(path.toWide(), !scheme_.isNull(), !authority_.decoded.isNull()));
    path_ = {raw, removeDotSegments(percentDecode(raw))};
    deriveFileParts();
}

void CURI::deriveFileParts() {
    fileName_ = name_ = extension_ = folder_ = {};
    if (path_.raw.isNull())
        return;
    std::wstring path = path_.raw.toWide();
    if (path == L"/") {
        folder_ = path_;
        return;
    }
    const bool directory = path.ends_with(L'/');
    if (directory)
        path.pop_back();
    const size_t slash = path.rfind(L'/');
    const std::wstring name = slash == kNone ? path : path.substr(slash + 1);

    if (slash != kNone) {
        folder_ = Component::fromRaw(path.substr(0, slash + 1));
        name_ = Component::fromRaw(name);
    }
    if (!directory) {
        fileName_ = name_ = Component::fromRaw(name);
        if (const size_t dot = name.rfind(L'.'); dot != kNone)
            extension_ = Component::fromRaw(name.substr(dot));
    }
}

void CURI::rebuildSchemeSpecificPart() {
    schemeSpecificPart_ = Component::fromRaw(delimited(L"//", authority_.raw) + path_.raw.toWide() +
                                             delimited(L"?", query_.raw) + delimited(L"#", fragment_.raw));
}

P<IURI> makeURIFromString(const String& text) {
    return createObject<CURI>(text);
}

P<IURI> makeURICopy(const IURI* uri) {
    return createObject<CURI>(uri);
}

P<IURI> makeURIFromPath(const String& scheme, const String& path) {
    return createObject<CURI>(scheme, path);
}

P<IURI> makeURIFromComponents(const String& scheme, const String& authority, const String& path, const String& query,
                              const String& fragment) {
    return createObject<CURI>(scheme, path, authority, nullString, nullString, query, fragment);
}

} // namespace tavo
