/*
 * Checks with tables how the text of a path or URI decides whether it names an item of its own,
 * and then with real files whether two paths lead to one item. The tables go from separators and
 * wildcards through whole paths and single segments to URIs, which can be refused for their text
 * as well as for the path they decode to. The last test works on the disk, with links that it
 * makes through Unix tools and removes again itself.
 */
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include <gtest/gtest.h>

#include "data/filesystem/ItemGate.h"
#include "data/uri/CURI.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnixTools.h"
#include "win32/system/ItemGate.h"
#include "win32/system/PathRules.h"

namespace tavo::win32 {
namespace {

// Final separators go as a group: "C:\a\b//" loses both, and "C:\\" loses one but keeps the
// root's. The root must keep it because "C:" alone means the current folder of that drive. Adding
// one changes nothing where the path already ends in a separator of either kind, and turns empty
// text into "\".
TEST(PathRules, FinalSeparatorsComeAndGoButARootKeepsItsOwn) {
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        // path, without, with
        {LR"(C:\a\b\)", LR"(C:\a\b)", LR"(C:\a\b\)"},
        {LR"(C:\a\b//)", LR"(C:\a\b)", LR"(C:\a\b//)"},
        {LR"(C:\a)", LR"(C:\a)", LR"(C:\a\)"},
        {LR"(C:\)", LR"(C:\)", LR"(C:\)"},
        {LR"(C:\\)", LR"(C:\)", LR"(C:\\)"},
        {LR"(\\?\C:\)", LR"(\\?\C:\)", LR"(\\?\C:\)"},
        {LR"(\\?\C:\x\)", LR"(\\?\C:\x)", LR"(\\?\C:\x\)"},
        {LR"(\\srv\share\)", LR"(\\srv\share)", LR"(\\srv\share\)"},
        {LR"(\)", LR"(\)", LR"(\)"},
        {L"", L"", LR"(\)"},
    };
    for (const auto& [path, without, with] : cases) {
        EXPECT_EQ(withoutFinalSeparator(path), without) << path;
        EXPECT_EQ(withFinalSeparator(path), with) << path;
    }
}

// The question mark of the "\\?\" prefix is no wildcard, but one after the prefix is, as in
// "\\?\C:\a?b".
TEST(PathRules, WhatIsAPattern) {
    for (const wchar_t* path : {LR"(C:\a*)", LR"(C:\?)", LR"(\\?\C:\a?b)", LR"(\\?\UNC\s\*)"})
        EXPECT_TRUE(hasWildcards(path)) << path;
    for (const wchar_t* path : {LR"(\\?\C:\a)", LR"(C:\a b#%.txt)", L""})
        EXPECT_FALSE(hasWildcards(path)) << path;
}

// Accepted are drives and shares, with either slash, with or without the long prefix and a final
// separator. A blank or dot at the start of a name is fine, since Windows trims names at their
// end.
TEST(ItemGate, OnlyAFullyQualifiedPathOfPlainSegmentsNamesAnItem) {
    const wchar_t* const items[] = {
        LR"(C:\a)",       LR"(z:/a)",      LR"(C:\a\)",          LR"(C:\a b#%.txt)",        LR"(C:\a.b)",
        LR"(C:\ a)",      LR"(C:\.x)",     LR"(C:\a/b)",         LR"(\\srv\share\x)",       LR"(//srv/share/x)",
        LR"(\\?\C:\x\y)", LR"(\\?\C:\x\)", LR"(\\srv\share\x\)", LR"(\\?\UNC\srv\share\x)",
    };
    for (const wchar_t* path : items)
        EXPECT_TRUE(namesItemOfItsOwn(path)) << path;
    // These are views and not pointers because of the last entry: its length of 6 keeps the null
    // character and the "b" after it. As a pointer it would end at "C:\a", which is a good item.
    // Names with a final blank are refused under the long prefix too, although Windows keeps the
    // blank there, so the prefix does not open a way round the rule.
    const std::wstring_view noItems[] = {
        L"",
        L"C:",
        L"C:.",
        L"C:..",
        L"C:x",
        L"x",
        L".",
        L"..",
        LR"(.\x)",
        LR"(\)",
        LR"(\x)",
        LR"(/x)",
        // devices, and prefixes that lead to none of the roots above
        LR"(\\.\C:)",
        LR"(\\.\C:\x)",
        LR"(//./C:/x)",
        LR"(\\?\C:)",
        LR"(\\?\Volume{1}\x)",
        LR"(\\?\GLOBALROOT\x)",
        LR"(\\srv)",
        LR"(\\srv\)",
        LR"(\\\share\x)",
        LR"(\\.\share\x)",
        LR"(\\?\UNC\srv)",
        LR"(\??\C:\x)",
        // roots, which hold items but are none
        LR"(C:\)",
        LR"(z:/)",
        LR"(C:\\)",
        LR"(\\?\C:\)",
        LR"(\\srv\share)",
        LR"(\\srv\share\)",
        LR"(//srv/share/)",
        LR"(\\?\UNC\srv\share)",
        LR"(\\?\UNC\srv\share\)",
        // segments that Windows reads as others, or as none
        LR"(C:\d.\x)",
        LR"(C:\a.)",
        LR"(C:\a )",
        LR"(C:\a. )",
        LR"(\\srv\share\x.)",
        LR"(\\?\C:\a )",
        LR"(C:\.)",
        LR"(C:\..)",
        LR"(C:\a\..\b)",
        LR"(C:\a\.\b)",
        LR"(C:\a\\b)",
        LR"(C:\...)",
        LR"(C:\a\. \b)",
        LR"(C:\ )",
        LR"(\\srv\share\..)",
        LR"(\\?\C:\a\..)",
        // streams, patterns and what ends a name early
        LR"(C:\d::$INDEX_ALLOCATION)",
        LR"(C:\a:b)",
        LR"(C:\a*)",
        LR"(C:\a?)",
        LR"(C:\a<)",
        LR"(C:\a")",
        std::wstring_view(L"C:\\a\0b", 6),
    };
    for (const std::wstring_view path : noItems)
        EXPECT_FALSE(namesItemOfItsOwn(path)) << std::wstring(path);
}

// Dots and blanks count against a name at its end, not at its start: "..x" and " a" pass, "x.txt.
// " does not. A name made of nothing but dots is refused as well.
TEST(ItemGate, AnEntryOfAListingIsOneSegment) {
    for (const wchar_t* name : {L"a", L"a b", L" a", L".x", L"x.y", L"..x", L"日本"})
        EXPECT_TRUE(isOneSegment(name)) << name;
    // Windows reads a final dot or blank away, and the rest as a stream, a pattern or a way elsewhere.
    for (const std::wstring_view name : {
             // Views again for the sake of "a\0", whose given length of 2 keeps the null character
             // in the name. Without it the entry would be the good name "a".
             std::wstring_view(L""),
             std::wstring_view(L"."),
             std::wstring_view(L".."),
             std::wstring_view(L"..."),
             std::wstring_view(L". "),
             std::wstring_view(LR"(..\PRECIOUS.txt)"),
             std::wstring_view(L"a/b"),
             std::wstring_view(L"a\0", 2),
             std::wstring_view(L"x."),
             std::wstring_view(L"x "),
             std::wstring_view(L"x.txt. "),
             std::wstring_view(L"a:b"),
             std::wstring_view(L"a*"),
             std::wstring_view(L"a?"),
             std::wstring_view(L"a<"),
             std::wstring_view(L"a>"),
             std::wstring_view(LR"(a")"),
             std::wstring_view(L"a|"),
         })
        EXPECT_FALSE(isOneSegment(name)) << std::wstring(name);
}

// Escapes are judged by what they decode to. "C:/t/x%5C..%5C..%5Cother/" becomes
// C:\t\x\..\..\other\, which is C:\other and outside t, and "a%2Fb" would turn one segment into
// two. An escaped "#" is an ordinary character of a name, whereas an escaped "?" is still a
// wildcard.
TEST(ItemGate, URIsNameTheirItemsOrNone) {
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"file:///C:/t/x", LR"(C:\t\x)"},
        {"file:///C:/t/x/", LR"(C:\t\x\)"},
        {"file://C:/t/x", LR"(C:\t\x)"},
        {"file://srv/share/x", LR"(\\srv\share\x)"},
        {"/C:/t/x", LR"(C:\t\x)"},
        {"file:///C:/a%20b", LR"(C:\a b)"},
        {"file:///C:/t/x%5C..%5C..%5Cother/", nullptr},
        {"file:///C:/t/a%2Fb", nullptr},
        {"file:///C:/t/a%00b", nullptr},
        {"file:///C:.", nullptr},
        {"file:///C:./", nullptr},
        {"file:///C:..", nullptr},
        {"file:///..", nullptr},
        {"file:..", nullptr},
        {"file:///%2E%2E", nullptr},
        // The text names something inside t, which its decoded path has lost.
        {"file:///C:/t/../x", nullptr},
        {"file:///C:/t/%2E%2E/x", nullptr},
        {"file:///C:/t/%2e/x", nullptr},
        {"file:///C:/t/./x", nullptr},
        {"file:///C:/t/x/.", nullptr},
        {"file:///C:/t/x/..", nullptr},
        {"file:///C:/t/..x/x..", nullptr},
        {"file:///C:/t/..x/.x", LR"(C:\t\..x\.x)"},
        // Windows would take these for other names.
        {"file:///C:/t/x.", nullptr},
        {"file:///C:/t/x%20", nullptr},
        {"file:///C:/t/x%2E/y", nullptr},
        {"file:///C:/t/x%20/", nullptr},
        // A query or a fragment is no part of the name.
        {"file:///C:/t/?.txt", nullptr},
        {"file:///C:/t/x?", nullptr},
        {"file:///C:/t/x#y", nullptr},
        {"file:///C:/t/#", nullptr},
        {"/C:/t/x?y", nullptr},
        {"file:///C:/t/%3F.txt", nullptr},
        {"file:///C:/t/%23x", LR"(C:\t\#x)"},
        // Roots.
        {"file:///C:/", nullptr},
        {"file://C:", nullptr},
        {"file://C:/", nullptr},
        {"file:///C:", nullptr},
        {"file://%3F/C:/", nullptr},
        {"file://///%3F/C:/", nullptr},
        {"file://///%3F/C:/x", LR"(\\?\C:\x)"},
        {"file://srv/share/", nullptr},
        {"file://srv/share", nullptr},
        {"file://///srv/share/", nullptr},
        {"file://///%3F/UNC/srv/share/", nullptr},
        {"file://///%3F/UNC/srv/share/x", LR"(\\?\UNC\srv\share\x)"},
        {"file://./C:", nullptr},
        {"file://./C:/x", nullptr},
        {"file:x", nullptr},
        {"file:///x", nullptr},
        {"file:", nullptr},
        {"x/y", nullptr},
        {"file://C:x/t", nullptr},
        {"registry:/HKEY_CURRENT_USER/x", nullptr},
    };
    for (const auto& [text, path] : cases) {
        // A refused URI gives no value at all, not an empty path, so a caller has to look before
        // using the result.
        const std::optional<std::wstring> item = getItemPath(makeURIFromString(text).get());
        if (path)
            EXPECT_EQ(item, std::wstring(path)) << text;
        else
            EXPECT_EQ(item, std::nullopt) << text;
    }
}

// The test takes Q: and R: to be no drives of the machine, so that there is nothing on a disk to
// compare. The text is then matched without regard to case, long prefix, final separator or a
// segment's final dot. It is matched by whole segments: "Q:\t\xy" starts with "Q:\t\x" but does
// not lie inside it. The order of the arguments matters, as "Q:\t" is not inside "Q:\t\x".
TEST(ItemGate, PathsOfItemsThatAreNotThereCompareByTheirText) {
    const std::tuple<const wchar_t*, const wchar_t*, bool> cases[] = {
        {LR"(Q:\t\x)", LR"(Q:\t\x)", true},    {LR"(Q:\t\x\)", LR"(q:\T\X)", true},
        {LR"(Q:\t\x\y)", LR"(Q:\t\x)", true},  {LR"(\\?\Q:\t\x\y)", LR"(Q:\t\x\)", true},
        {LR"(Q:\t\x.\y)", LR"(Q:\t\x)", true}, {LR"(\\?\UNC\srv\sh\x)", LR"(\\srv\sh)", true},
        {LR"(Q:\t\x)", LR"(Q:\)", true},       {LR"(Q:\t\xy)", LR"(Q:\t\x)", false},
        {LR"(Q:\t)", LR"(Q:\t\x)", false},     {LR"(R:\t\x)", LR"(Q:\t\x)", false},
    };
    for (const auto& [item, folder, inside] : cases)
        EXPECT_EQ(isSameOrInsideItem(item, folder), inside) << item << " in " << folder;
}

// The spellings that Windows accepts for one item, which the text alone does not tell apart.
TEST(ItemGate, EverySpellingOfAnItemIsThatItem) {
    const ScratchFolder folder;
    folder.write("a long folder name/file.txt", "x");
    folder.write("other/file.txt", "x");
    // The symbolic link's target is relative to the link, so it leads to the folder beside it. The
    // hard link is a second name of the file itself.
    runUnix(folder, "ln -s 'a long folder name' link && ln 'a long folder name/file.txt' hard.txt");
    const std::wstring item = folder.path("a long folder name").wstring();
    std::wstring shortName(MAX_PATH, L'\0');
    // GetShortPathNameW returns the length without the final null, so the resize cuts the buffer
    // to the name. A failure returns 0 and leaves an empty spelling.
    shortName.resize(GetShortPathNameW(item.c_str(), shortName.data(), MAX_PATH));
    std::wstring upper = item;
    std::ranges::transform(upper, upper.begin(), towupper);
    const std::wstring spellings[] = {
        item,
        item + L"\\",
        item + L".",
        upper,
        LR"(\\?\)" + item,
        folder.path("other/../a long folder name"),
        std::filesystem::path(item).make_preferred().wstring(),
        shortName,
    };
    // Each spelling is tried as the item itself, as the parent of something new and as the way to
    // the file in it. Neither "new" nor "deeper" exists, so the second check cannot be answered by
    // opening the whole path.
    for (const std::wstring& spelling : spellings) {
        EXPECT_TRUE(isSameItem(spelling, item)) << spelling;
        EXPECT_TRUE(isSameOrInsideItem(spelling + L"\\new\\deeper", item)) << spelling;
        EXPECT_TRUE(overlapAsItems(item, spelling + L"\\file.txt")) << spelling;
    }
    // Windows reads a final blank away, which it keeps inside a path.
    EXPECT_TRUE(isSameItem(item + L" ", item));
    // A hard link is its file, and a folder reached through a link lies inside what the link leads to.
    EXPECT_TRUE(isSameItem(folder.path("hard.txt").wstring(), item + L"\\file.txt"));
    EXPECT_TRUE(isSameOrInsideItem(folder.path("link/new").wstring(), item));
    EXPECT_TRUE(overlapAsItems(item, folder.path("link").wstring()));
    // The last two names do not exist and differ from the item by one character at the end, which
    // would deceive a comparison by prefix. "other" is a real folder holding a file of the same
    // name and content, so likeness is not enough either.
    for (const char* other : {"other", "other/file.txt", "a long folder nam", "a long folder name2"}) {
        EXPECT_FALSE(isSameItem(folder.path(other).wstring(), item)) << other;
        EXPECT_FALSE(overlapAsItems(folder.path(other).wstring(), item)) << other;
    }
    // The scratch folder's own removal would not end with them under Wine.
    runUnix(folder, "rm link hard.txt");
}

} // namespace
} // namespace tavo::win32
