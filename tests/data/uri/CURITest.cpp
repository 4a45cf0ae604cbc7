/*
 * Tests a URI class: splitting text into components, building from components, copying, reading
 * the query, and resolving a reference against a base or doing the reverse. Getters come in a
 * decoded form and a raw one that keeps escapes. The helpers join their results with bars, so that
 * one string covers many getters. expectSame compares two URIs through these strings as well as
 * their text, which finds objects that print alike but are split differently.
 */
#include <string>
#include <vector>

#include "core/object/Cast.h"
#include "data/uri/CURI.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

// Unlike the comparison of Strings, this tells an absent component ("-") from an empty one.
std::string show(std::initializer_list<String> components) {
    std::string shown;
    for (const String& component : components)
        shown += (component.isNull() ? "-" : component.toStdString()) + "|";
    // Drops the bar after the last component; the list must not be empty.
    shown.pop_back();
    return shown;
}

std::string components(const IURI& uri) {
    return show({uri.getScheme(), uri.getAuthority(), uri.getUserInfo(), uri.getHost(), uri.getPortString(),
                 uri.getPath(), uri.getQuery(), uri.getFragment()});
}

std::string fileParts(const IURI& uri) {
    return show({uri.getFolder(), uri.getName(), uri.getFileName(), uri.getExtension()});
}

std::string rawParts(const IURI& uri) {
    return show({uri.getRawSchemeSpecificPart(), uri.getRawAuthority(), uri.getRawUserInfo(), uri.getRawPath(),
                 uri.getRawFolder(), uri.getRawName(), uri.getRawFileName(), uri.getRawExtension(), uri.getRawQuery(),
                 uri.getRawFragment()});
}

void expectSame(const IURI& uri, const IURI& expected) {
    EXPECT_EQ(uri.toString(), expected.toString());
    EXPECT_EQ(components(uri), components(expected));
    EXPECT_EQ(fileParts(uri), fileParts(expected));
    EXPECT_EQ(rawParts(uri), rawParts(expected));
    EXPECT_EQ(uri.getSchemeSpecificPart(), expected.getSchemeSpecificPart());
    EXPECT_EQ(uri.getPort(), expected.getPort());
    EXPECT_EQ(uri.isRelative(), expected.isRelative());
    EXPECT_EQ(uri.isHierarchical(), expected.isHierarchical());
}

CURI resolved(const CURI& base, const String& reference) {
    // The temporary reference lives until the new URI is built.
    return CURI(&base, makeURIFromString(reference).get());
}

TEST(CURI, SplitsAnyTextAndGivesItBack) {
    // Only the first ? and the first # divide. An authority with an empty or bad port keeps its
    // text but gives no user info, host or port. An opaque URI such as winsysicon:3?x#y has
    // neither query nor fragment. Scheme and host are not decoded. The path is, and then loses its
    // dot segments, so /a/./b/%2E%2E/c gives /a/c.
    const std::pair<const char*, const char*> cases[] = {
        {"file://user@host:81/a/b.txt?x=1#top", "file|user@host:81|user|host|81|/a/b.txt|x=1|top"},
        {"file:///C:/dir/", "file||-||-|/C:/dir/|-|-"},
        {"s://u:p@h?a?b#c#d?", "s|u:p@h|u:p|h|-|-|a?b|c#d?"},
        {"s://[::1]/x", "s|[::1]|-|[::1]|-|/x|-|-"},
        {"s://[::1]:8", "s|[::1]:8|-|[::1]|8|-|-|-"},
        {"s://u@h:abc/x", "s|u@h:abc|-|-|-|/x|-|-"},
        {"s://h:/x", "s|h:|-|-|-|/x|-|-"},
        {"%41://%42@%43/%44?%45#%46", "%41|B@C|B|%43|-|/D|E|F"},
        {"winsysicon:3?x#y", "winsysicon|-|-|-|-|3?x#y|-|-"},
        {":", "|-|-|-|-||-|-"},
        {"a/b:c", "-|-|-|-|-|a/b:c|-|-"},
        {"/a/./b/%2E%2E/c", "-|-|-|-|-|/a/c|-|-"},
        {"?#", "-|-|-|-|-|-||"},
        {"", "-|-|-|-|-|-|-|-"}};
    for (const auto& [text, expected] : cases) {
        const CURI uri(text);
        EXPECT_EQ(components(uri), expected);
        // The text comes back as given, with its dot segments and escapes.
        EXPECT_EQ(uri.toString(), text);
    }
}

TEST(CURI, KeepsRawFormsButForEscapesOutsideASCII) {
    const CURI uri("s://%41@h/%42/%C3%A9.%43?%44#%45");
    // %C3%A9 turns into é even in the raw forms, while escapes of ASCII characters stay, since one
    // of those may stand for a delimiter.
    EXPECT_EQ(rawParts(uri), "//%41@h/%42/é.%43?%44#%45|%41@h|%41|/%42/é.%43|/%42/|é.%43|é.%43|.%43|%44|%45");
    EXPECT_EQ(uri.getSchemeSpecificPart().toStdString(), "//A@h/B/é.C?D#E");
    // The ASCII form escapes é again, which here gives the original text.
    EXPECT_EQ(uri.toASCIIString(), "s://%41@h/%42/%C3%A9.%43?%44#%45");
    EXPECT_STREQ(static_cast<const char*>(uri.toUTF8String()->getData()), "s://%41@h/%42/é.%43?%44#%45");
}

TEST(CURI, DerivesFilePartsFromTheRawPath) {
    // Splitting comes before decoding, so the %2F in c%2Fd belongs to the name and is no
    // separator. Dot segments stay, unlike in getPath. A slash at the end marks a folder: /a/b.x/
    // has the name b.x but neither a file name nor an extension.
    const std::pair<const char*, const char*> cases[] = {{"/a/b.c.txt", "/a/|b.c.txt|b.c.txt|.txt"},
                                                         {"/a.x/b", "/a.x/|b|b|-"},
                                                         {"/a/b.x/", "/a/|b.x|-|-"},
                                                         {"/", "/|-|-|-"},
                                                         {"b/", "-|-|-|-"},
                                                         {"b.", "-|b.|b.|."},
                                                         {"/a/b/../c%2Fd", "/a/b/../|c/d|c/d|-"},
                                                         {"s://h", "-|-|-|-"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(fileParts(CURI(text)), expected) << text;
}

TEST(CURI, Classifies) {
    EXPECT_TRUE(CURI().isEmpty() && CURI().isRelative() && CURI().isHierarchical());
    // The dot segment takes the a away, which leaves nothing.
    EXPECT_TRUE(CURI("a/..").isEmpty());
    for (const char* text : {"s:", "//", "a", "?", "#"})
        EXPECT_FALSE(CURI(text).isEmpty()) << text;
    EXPECT_FALSE(CURI("s:3").isHierarchical());

    const CURI root("FILE:///");
    const CURI file("file:///b.XML");
    EXPECT_TRUE(root.isScheme("file"));
    // A scheme must match as a whole, and an absent one does not equal an empty one.
    EXPECT_FALSE(root.isScheme("fil") || CURI("a").isScheme(""));
    // The path /b.XML lies in the root folder without being the root path itself.
    EXPECT_TRUE(root.isDirectory() && root.isRootPath() && root.isRootFolder() && file.isRootFolder());
    EXPECT_FALSE(file.isDirectory() || file.isRootPath() || CURI("/a/b").isRootFolder() || CURI().isDirectory());
    // An extension includes its dot, and having none matches both the empty and the null string.
    EXPECT_TRUE(file.isExtension(".xml") && root.isExtension("") && root.isExtension(nullString));
    EXPECT_FALSE(file.isExtension("xml") || file.isExtension("") || root.isExtension(".xml"));
}

TEST(CURI, APortIsADecimalNumberThatFits) {
    EXPECT_EQ(CURI("s://h:000000000081").getPort(), 81);
    EXPECT_EQ(CURI("s://h:2147483647").getPort(), INT32_MAX);
    // 4294967377 is 2^32 + 81 and 18446744073709551697 is 2^64 + 81, so arithmetic that wraps
    // around would take them for port 81.
    for (const String port : {"", "+1", "1x", "2147483648", "4294967377", "18446744073709551697"}) {
        const CURI uri("s://h:" + port);
        EXPECT_EQ(uri.getPort(), -1);
        // Text with a bad port is still accepted, but the host is then missing along with the
        // port.
        EXPECT_FALSE(uri.hasHost() || uri.hasPort());
        // Given as a separate component, the same port is an error.
        EXPECT_THAT([&] { CURI("s", "/", "h", port); }, throwsError<CParseError>("Error parsing integer."));
    }
}

TEST(CURI, TakesComponentsLiterally) {
    // Nothing in these components is taken for an escape or a delimiter of the URI: %41 becomes
    // %2541 and # becomes %23, while a ? within the query can stay. The path gets a slash after
    // the host, and x/.. is removed.
    expectSame(CURI("s", L"x/../a b#%41\u20AC.txt", "h", "81", "u@:p", "q?#", "f#"),
               CURI(L"s://u%40:p@h:81/a%20b%23%2541\u20AC.txt?q?%23#f%23"));
    EXPECT_EQ(makeURIFromPath("file", "C:/a b%.txt")->toString(), "file:C:/a%20b%25.txt");
    // Hierarchical although the path has no slash in front, unlike the parsed text s:3.
    EXPECT_TRUE(makeURIFromPath("file", "C:/a")->isHierarchical());
    expectSame(*makeURIFromPath(nullString, "a?/"), CURI("a%3F/"));
    // An empty authority still prints its two slashes, and the path gets one of its own.
    expectSame(*makeURIFromComponents("file", "", "C:/a", "q", "f"), CURI("file:///C:/a?q#f"));
    expectSame(*makeURIFromComponents("file", "server", nullString), CURI("file://server"));
}

TEST(CURI, MadeFromComponentsPrintsATextThatGivesThemBack) {
    // Without a scheme or authority, colons in the first segment are escaped; the one in d:e
    // follows a slash and can stay. Without an authority, a path that begins with two slashes gets
    // /. in front, which getPath takes out again. After an authority, even an empty one, neither
    // is needed.
    const std::tuple<P<IURI>, const char*, const char*> cases[] = {
        // The colon would end a scheme, and the slashes begin an authority.
        {makeURIFromPath(nullString, "a.txt:stream"), "a.txt%3Astream", "a.txt:stream"},
        {makeURIFromPath(nullString, "a:b:c/d:e"), "a%3Ab%3Ac/d:e", "a:b:c/d:e"},
        {makeURIFromPath("s", "//h/p"), "s:/.//h/p", "//h/p"},
        {makeURIFromPath(nullString, "//h"), "/.//h", "//h"},
        {makeURIFromComponents("s", "h", "//p"), "s://h//p", "//p"},
        {makeURIFromComponents(nullString, "", "a:b"), "///a:b", "/a:b"}};
    for (const auto& [uri, text, path] : cases) {
        EXPECT_EQ(uri->toString(), String(text));
        EXPECT_EQ(uri->getPath(), path);
        expectSame(CURI(uri->toString()), *uri);
    }
}

TEST(CURI, CopiesAreCompleteAndIndependent) {
    for (const char* text : {"s://%41@h:1/%42/%43.%44?%45#%46", "s:opaque", ""}) {
        CURI original(text);
        const CURI copy(original);
        const P<IURI> clone = original.clone();
        // Filled throughout, so that assigning a shorter URI must also clear what that one lacks.
        CURI assigned("t://v@g:2/y/z.z?r#g");
        assigned = original;
        // Changed last, to show that neither the copies nor the clone share this state.
        original.setQuery("changed");

        expectSame(copy, CURI(text));
        expectSame(*clone, CURI(text));
        expectSame(assigned, CURI(text));
    }
}

TEST(CURI, GivesFolderAndDirectoryURIs) {
    // getFolderURI goes up from b/ to its parent, while getDirectoryURI below stays with a path
    // that already ends in a slash. The escape %25 passes unchanged, and query and fragment are
    // kept.
    expectSame(*CURI("s://u@h:1/a%25/b/?q#f").getFolderURI(), CURI("s://u@h:1/a%25/?q#f"));
    EXPECT_EQ(CURI("file:///a/b.txt?q").getDirectoryURI()->toString(), "file:///a/?q");
    EXPECT_EQ(CURI("file:///a/").getDirectoryURI()->toString(), "file:///a/");
    // A path without a slash has no directory to give.
    EXPECT_FALSE(CURI("b.txt").getDirectoryURI());
}

TEST(CURI, ReadsAndReplacesTheQuery) {
    CURI uri("s:/p?ab=0&A=1&a=2&&flag&b=x%20y=&twice=%2541&empty=&#f");
    const auto value = [&](const char* name) { return uri.getQueryValue(name); };
    // A name matches as a whole and in any case, and the first match wins: A=1 answers for a, but
    // ab=0 does not. The value begins after the first equals sign and is decoded twice, so %2541
    // becomes %41 and then A. A name without an equals sign gives null, like a missing one.
    EXPECT_EQ(show({value("a"), value("b"), value("twice"), value("empty"), value("flag"), value("c")}),
              "1|x y=|A||-|-");

    std::vector<std::string> names;
    for (const P<IEnum> parts = uri.getQueryParts(); parts->hasMoreElements();)
        names.push_back(show({castOrThrow<IString>(parts->nextElement().get())}));
    // The empty part within && appears with a null name, shown as a dash, but the & at the end
    // adds no part.
    EXPECT_THAT(names, testing::ElementsAre("ab", "A", "a", "-", "flag", "b", "twice", "empty"));

    // The equals sign stays a delimiter, while # and the space are escaped.
    uri.setQuery("a=# ");
    expectSame(uri, CURI("s:/p?a=%23%20#f"));
    uri.setQuery(nullString);
    expectSame(uri, CURI("s:/p#f"));
    EXPECT_TRUE(value("a").isNull());
    // Without a query there is still an enumeration to ask, with nothing in it.
    EXPECT_FALSE(uri.getQueryParts()->hasMoreElements());
}

TEST(CURI, ResolvesTheExamplesOfRFC3986) {
    // References start from the folder /b/c/, so ../g gives /b/g. Steps up that lead too far are
    // kept: ../../../g uses up c and b and leaves one .. before g. A reference that is only a
    // query drops d;p as well.
    const CURI base("http://a/b/c/d;p?q");
    const std::pair<const char*, const char*> cases[] = {// Section 5.4.1
                                                         {"g:h", "g:h"},
                                                         {"g", "http://a/b/c/g"},
                                                         {"./g", "http://a/b/c/g"},
                                                         {"g/", "http://a/b/c/g/"},
                                                         {"/g", "http://a/g"},
                                                         {"//g", "http://g"},
                                                         {"g?y", "http://a/b/c/g?y"},
                                                         {"#s", "http://a/b/c/d;p?q#s"},
                                                         {"g#s", "http://a/b/c/g#s"},
                                                         {"g?y#s", "http://a/b/c/g?y#s"},
                                                         {";x", "http://a/b/c/;x"},
                                                         {"g;x", "http://a/b/c/g;x"},
                                                         {"g;x?y#s", "http://a/b/c/g;x?y#s"},
                                                         {"", "http://a/b/c/d;p?q"},
                                                         {".", "http://a/b/c/"},
                                                         {"./", "http://a/b/c/"},
                                                         {"..", "http://a/b/"},
                                                         {"../", "http://a/b/"},
                                                         {"../g", "http://a/b/g"},
                                                         {"../..", "http://a/"},
                                                         {"../../", "http://a/"},
                                                         {"../../g", "http://a/g"},
                                                         // Section 5.4.2
                                                         {"g.", "http://a/b/c/g."},
                                                         {".g", "http://a/b/c/.g"},
                                                         {"g..", "http://a/b/c/g.."},
                                                         {"..g", "http://a/b/c/..g"},
                                                         {"./../g", "http://a/b/g"},
                                                         {"./g/.", "http://a/b/c/g/"},
                                                         {"g/./h", "http://a/b/c/g/h"},
                                                         {"g/../h", "http://a/b/c/h"},
                                                         {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
                                                         {"g;x=1/../y", "http://a/b/c/y"},
                                                         {"g?y/./x", "http://a/b/c/g?y/./x"},
                                                         {"g?y/../x", "http://a/b/c/g?y/../x"},
                                                         {"g#s/./x", "http://a/b/c/g#s/./x"},
                                                         {"g#s/../x", "http://a/b/c/g#s/../x"},
                                                         {"http:g", "http:g"},
                                                         // Where we depart from the RFC on purpose
                                                         {"?y", "http://a/b/c/?y"},
                                                         {"../../../g", "http://a/../g"},
                                                         {"../../../../g", "http://a/../../g"},
                                                         {"/../g", "http://a/../g"}};
    for (const auto& [reference, expected] : cases) {
        SCOPED_TRACE(reference);
        expectSame(resolved(base, reference), CURI(expected));
    }
    // A path that begins with a slash is taken as it is, dot segments included.
    EXPECT_EQ(resolved(base, "/./g").toString(), "http://a/./g");
}

TEST(CURI, ResolvesAgainstUnusualBases) {
    // The base has an authority but no path, so a slash must go between host and g.
    expectSame(resolved(CURI("s://u@h:1"), "g"), CURI("s://u@h:1/g"));
    // An empty reference keeps the base's path but not its fragment.
    expectSame(resolved(CURI("s://h/p#f"), ""), CURI("s://h/p"));
    expectSame(resolved(CURI("a/b"), "g"), CURI("a/g"));
    // Escaped dots do not count as a step up here, unlike in getPath.
    expectSame(resolved(CURI("s://h/a/b/"), "%2E%2E/c"), CURI("s://h/a/b/%2E%2E/c"));
    // Half a surrogate pair, which a file's name may hold, is a character like any other.
    expectSame(resolved(CURI("s://h/a/"), String::fromWide(L"\xD800/b")), CURI(String::fromWide(L"s://h/a/\xD800/b")));
    EXPECT_FALSE(CURI(String::fromWide(L"/a/\xD800")).isDirectory());
    expectSame(resolved(CURI(), "g"), CURI("g"));
    // The host must be passed on as a component. Joined into text and split again, files@SSL would
    // become the user info files and the host SSL.
    EXPECT_EQ(resolved(CURI("file", "/share/", "files@SSL"), "g").getHost(), "files@SSL");
}

TEST(CURI, Relativizes) {
    // The base counts as a folder even without a slash at its end. Only whole segments are shared,
    // so the way from /a/b/c to /a/bc/d.txt leads two steps up. Dot segments are resolved first.
    // Hosts match in any case, paths and schemes do not. The URI stays unchanged if scheme, host
    // or port differ, if it has no scheme, or if the first segments differ, as for /a/b against
    // /x.
    const struct {
        const char* uri;
        const char* base;
        const char* expected; // null: unchanged
    } cases[] = {{"file:///a/b/d.txt", "file:///a/b", "d.txt"},
                 {"file:///a/b/d%20.txt?q#f", "file:///a/b/", "d%20.txt?q#f"},
                 {"file:///a/bc/d.txt", "file:///a/b/c", "../../bc/d.txt"},
                 {"file:///a/b/d.txt", "file:///", "a/b/d.txt"},
                 {"file:///C:/x", "file:///", "C%3A/x"},
                 {"file:///a/b/", "file:/a", "b/"},
                 {"file:///a/B/x", "file:///a/b/", "../B/x"},
                 {"file:///C:/b/x", "file:///C:/a/../b/", "x"},
                 {"file:///C:/a/../b/./x", "file:///C:/b/", "x"},
                 {"s://u@HOST:1/a/x", "s://u@host:1/a/", "x"},
                 {"file:///a/b", "file:///x", nullptr},
                 {"file:///a/b", "FILE:///a", nullptr},
                 {":/a/b", "/a", nullptr},
                 {"/a/b", "/a", nullptr},
                 {"file://one/a/b", "file://two/a/", nullptr},
                 {"s://h:1/a/b", "s://h:2/a/", nullptr}};
    for (const auto& [text, base, expected] : cases) {
        SCOPED_TRACE(std::string(text) + " against " + base);
        CURI uri(text);
        uri.relativize(makeURIFromString(base).get());
        expectSame(uri, CURI(expected ? expected : text));
    }

    CURI itself("file:///a/b");
    // The base is the very object being changed, so its components must not be overwritten while
    // they are still needed. An empty path is left, not an absent one.
    itself.relativize(&itself);
    EXPECT_EQ(components(itself), "-|-|-|-|-||-|-");
}

} // namespace
} // namespace tavo
