#include <algorithm>
#include <array>
#include <string>

#include "core/object/Cast.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "tests/support/AbuseCase.h"
#include "tests/support/Matchers.h"
#include "tests/support/Mutation.h"

namespace tavo {
namespace {

using namespace std::string_view_literals;

const std::string_view kSamples[] = {
    "file://user@host:81/a/b.txt?x=1#top",
    "file:///C:/dir/sub/../name.ext",
    "file:C:/a%20b%25.txt",
    "file://server/share/folder/",
    "s://u:p@h?a?b#c#d?",
    "s://[::1]:8/x",
    "%41://%42@%43/%44?%45#%46",
    "registry:/HKEY_CURRENT_USER/Software/a/b",
    "shellid:/AAAA//BBBB",
    "winsysicon:3?x#y",
    "iconfile:///C:/a.ico?index=2&size=32",
    "../../a/./b/%2E%2E/c?q#f",
    "//host/a/b",
    "\xC3\xA9/\xE6\x97\xA5/%C3%A9%E9",
    "",
};

// What steers a parser of URIs: delimiters, escapes good and bad, dots, and characters outside ASCII.
const std::string_view kWords[] = {":"sv,
                                   "/"sv,
                                   "//"sv,
                                   "?"sv,
                                   "#"sv,
                                   "@"sv,
                                   "["sv,
                                   "]"sv,
                                   "%"sv,
                                   "%2"sv,
                                   "%25"sv,
                                   "%00"sv,
                                   "%C3%A9"sv,
                                   "%E9"sv,
                                   "%F0%9F%98%80"sv,
                                   "%ED%A0%80"sv,
                                   "."sv,
                                   ".."sv,
                                   "/../"sv,
                                   "./"sv,
                                   "\\"sv,
                                   "&"sv,
                                   "="sv,
                                   "\xC3\xA9"sv,
                                   "\xF0\x9F\x98\x80"sv,
                                   "\xED\xA0\x80"sv,
                                   "\x00"sv,
                                   "file:"sv,
                                   "C:"sv,
                                   "\\\\?\\"sv,
                                   ":99999999999"sv};

// Escaped, so that a failure shows each UTF-16 unit as the URI holds it.
std::string show(const String& text) {
    if (text.isNull())
        return "(null)";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const wchar_t unit : text.toWide()) {
        if (unit >= L' ' && unit < 0x7F)
            shown += static_cast<char>(unit);
        else
            shown += {'\\', 'u', kHex[unit >> 12 & 15], kHex[unit >> 8 & 15], kHex[unit >> 4 & 15], kHex[unit & 15]};
    }
    return shown;
}

// Everything that a URI says, raw and decoded. A null path and an empty one print alike, so they are alike here.
std::string describe(const IURI& uri) {
    std::string parts;
    for (const String& part :
         {uri.getScheme(), uri.getRawSchemeSpecificPart(), uri.getSchemeSpecificPart(), uri.getRawAuthority(),
          uri.getAuthority(), uri.getRawUserInfo(), uri.getUserInfo(), uri.getHost(), uri.getPortString(),
          uri.getRawQuery(), uri.getQuery(), uri.getRawFragment(), uri.getFragment()})
        parts += show(part) + '|';
    for (const String& part :
         {uri.getRawPath(), uri.getPath(), uri.getRawFileName(), uri.getFileName(), uri.getRawName(), uri.getName(),
          uri.getRawExtension(), uri.getExtension(), uri.getRawFolder(), uri.getFolder()})
        parts += show(part.isNull() ? String() : part) + '|';
    return parts + std::to_string(uri.getPort()) + (uri.isEmpty() ? " empty" : "");
}

// Without half a surrogate pair, which UTF-8 cannot hold and the operations on characters pass over.
bool isWellFormed(const String& text) {
    return String::fromUTF8(text.toStdString()).toWide() == text.toWide();
}

// Each mutation becomes text in several ways, since a String may hold what UTF-8 cannot.
String toText(const std::string& bytes, uint32_t seed) {
    switch (seed % 3) {
    case 0:
        return String::fromUTF8(bytes);
    case 1:
        return String::fromLatin1(bytes.data(), static_cast<int>(bytes.size()));
    default: {
        std::wstring wide = String::fromUTF8(bytes).toWide();
        if (!wide.empty())
            wide[seed % wide.size()] = static_cast<wchar_t>(0xD800 + seed % 0x800); // half a pair
        return String::fromWide(wide);
    }
    }
}

void expectSound(const IURI& uri, const std::string& what) {
    const std::string described = describe(uri);
    EXPECT_EQ(describe(CURI(uri.toString())), described) << what << "\nprinted as " << show(uri.toString());
    if (isWellFormed(uri.toString())) {
        EXPECT_EQ(describe(CURI(uri.toASCIIString())), described) << what;
    }
    EXPECT_EQ(describe(*uri.clone()), described) << what;
    static_cast<void>(uri.isDirectory() + uri.isRootPath() + uri.isRootFolder() + uri.isExtension(".txt"));
    int asked = 0; // each answer reads the whole query
    for (const P<IEnum> parts = uri.getQueryParts(); parts->hasMoreElements() && asked++ < 3;)
        static_cast<void>(uri.getQueryValue(castOrThrow<IString>(parts->nextElement().get())));
    for (const P<IURI>& related : {uri.getFolderURI(), uri.getDirectoryURI()})
        if (related)
            static_cast<void>(related->toString());
}

// The path that a URI names, or that it names none.
std::string pathOf(const IURI& uri, bool keepNonFile) {
    try {
        return show(pathFromURI(&uri, keepNonFile));
    } catch (const CError&) {
        return "(error)";
    }
}

// The URI of a path, once stored as text, leads back to that path. A server is named by the whole authority, which
// is not escaped: its delimiters, of which a real server's name may hold only "@", end it.
void expectPathKept(const String& path, const std::string& what) {
    try {
        const P<IURI> uri = uriFromPath(path);
        if (uri->getHost().toWide().find_first_of(L"@:?#[]") != std::wstring::npos)
            return;
        const std::string expected = pathOf(*uri, false);
        EXPECT_EQ(pathOf(CURI(uri->toString()), false), expected) << what << "\nwith " << show(uri->toString());
    } catch (const CError&) {
    }
}

// Components are taken literally, and come back so from the text. The scheme and the host are not escaped, so they
// come from a URI.
void expectComponentsKept(const String& scheme, const String& host, const std::array<String, 4>& texts,
                          const std::string& what) {
    const auto& [path, someUserInfo, query, fragment] = texts;
    const String userInfo = host.isNull() ? nullString : someUserInfo; // it would become the host
    if (host.toWide().find(L':') != std::wstring::npos ||
        !std::ranges::all_of(texts, [](const String& text) { return isWellFormed(text); }))
        return; // a colon of the host would begin a port
    try {
        const CURI made(scheme, path, host, nullString, userInfo, query, fragment);
        EXPECT_EQ(show(made.getUserInfo()), show(userInfo)) << what;
        EXPECT_EQ(show(made.getQuery()), show(query)) << what;
        EXPECT_EQ(show(made.getFragment()), show(fragment)) << what;
        // With a scheme, a path that does not begin with "/" makes the text opaque: all of it is the path.
        const CURI again(made.toString());
        if (!again.isHierarchical())
            return;
        for (const auto part : {&IURI::getScheme, &IURI::getHost, &IURI::getUserInfo, &IURI::getPath, &IURI::getQuery,
                                &IURI::getFragment}) {
            // A null string and an empty one print alike.
            EXPECT_EQ((again.*part)().toWide(), (made.*part)().toWide())
                << what << "\nmade into " << show(made.toString());
        }
    } catch (const CParseError&) {
    }
}

TEST(MutatedURIs, ParseToWhatTheyPrintAndResolveToSoundURIs) {
    const int count = abuseCount(2000, 100'000);
    runAbuseCases(count, [&](int index, uint32_t seed) {
        const Mutation mutation = mutate(kSamples[index % std::size(kSamples)], seed, kWords);
        const Mutation other = mutate(kSamples[(index / 3 + 5) % std::size(kSamples)], ~seed, kWords);
        const std::string what = "seed " + std::to_string(seed) + ": " + mutation.recipe;
        const AbuseCase current(what);

        const CURI uri(toText(mutation.bytes, seed));
        const CURI base(toText(other.bytes, seed / 3));
        expectSound(uri, what);
        for (const bool keepNonFile : {false, true})
            static_cast<void>(pathOf(uri, keepNonFile));
        expectPathKept(uri.toString(), what);
        expectPathKept(uri.getPath(), what);

        // Against an opaque base, a reference resolves to a URI whose text is opaque again, and so has only a path.
        CURI resolved(uri);
        resolved.resolve(&base);
        if (base.isHierarchical())
            expectSound(resolved, what + "\nagainst " + show(base.toString()));
        CURI relative(uri);
        relative.relativize(&base);
        expectSound(relative, what + "\nagainst " + show(base.toString()));

        const String texts[] = {toText(mutation.bytes, seed), toText(other.bytes, seed + 1), String(nullString)};
        expectComponentsKept(uri.getScheme(), uri.getHost(),
                             {texts[seed % 3], texts[(seed + 1) % 3], texts[seed / 2 % 3], texts[seed / 3 % 3]}, what);
    });
}

} // namespace
} // namespace tavo
