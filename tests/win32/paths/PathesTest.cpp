#include <windows.h>

#include <filesystem>

#include "core/thread/KernelHandle.h"
#include "data/uri/CURI.h"
#include "tests/support/Matchers.h"
#include "win32/system/CPathes.h"

namespace tavo {
namespace {

using testing::HasSubstr;

String toPath(const String& uri, bool keepNonFile = false) {
    return pathFromURI(makeURIFromString(uri).get(), keepNonFile);
}

String padded(std::wstring start, size_t length) {
    start.resize(length, L'a');
    return String::fromWide(start);
}

TEST(Pathes, PathsAndURIsConvertBothWays) {
    const std::pair<String, String> cases[] = {
        {R"(C:\a b#%.txt)", "file:///C:/a%20b%23%25.txt"},
        {LR"(C:\Ж😀\)", L"file:///C:/Ж😀/"},
        {R"(\\srv\share\x)", "file://srv/share/x"},
        {R"(..\a\b)", "../a/b"},
        {"", ""},
    };
    for (const auto& [path, uri] : cases) {
        EXPECT_EQ(uriFromPath(path)->toString(), uri);
        EXPECT_EQ(pathFromURI(uriFromPath(path).get(), false), path);
        EXPECT_EQ(toPath(uri), path);
    }
    EXPECT_EQ(uriFromPath(R"(\\?\C:\x)")->toString(), "file:///C:/x");
    EXPECT_EQ(uriFromPath(R"(\\?\UNC\srv\sh\f)")->toString(), "file://srv/sh/f");
    EXPECT_EQ(uriFromPath(R"(\\srv)")->getHost(), "srv");
    EXPECT_FALSE(uriFromPath(R"(\\srv)")->hasPath());
}

TEST(Pathes, OnlyFileURIsHaveAPath) {
    EXPECT_EQ(toPath("FILE:///C:/a?q#f"), R"(C:\a)");
    EXPECT_EQ(toPath("registry:/a%00"), "");
    EXPECT_EQ(toPath("registry:/a%00", true), "registry:/a%00");
    EXPECT_THROW(toPath("file:///C:/a.exe%00.mp4"), CError);
}

TEST(Pathes, LongPathsGetThePrefixAndLoseItAgain) {
    std::wstring wide = LR"(C:\)";
    while (wide.size() < MAX_PATH)
        wide += L"\U0001F600";
    const std::pair<String, String> cases[] = {
        {padded(LR"(C:\)", 239), padded(LR"(C:\)", 239)},
        {padded(LR"(C:\)", 240), padded(LR"(\\?\C:\)", 244)},
        {padded(LR"(\\srv\sh\)", 300), padded(LR"(\\?\UNC\srv\sh\)", 306)},
        {String::fromWide(wide), R"(\\?\)" + String::fromWide(wide)},
    };
    for (const auto& [path, prefixed] : cases) {
        EXPECT_EQ(pathFromURI(uriFromPath(path).get(), false), prefixed);
        EXPECT_EQ(uriFromPath(prefixed)->toString(), uriFromPath(path)->toString());
    }
    const auto tooLong = throwsError<CError>(HasSubstr("longer than MAX_PATH"));
    EXPECT_THAT([] { toPath(padded(L"", 240)); }, tooLong);
    EXPECT_THAT([] { win32::prefixLongPath(padded(LR"(C:\)", 240), /*isNT=*/false); }, tooLong);
}

TEST(Pathes, OnlyFilesExistEvenWhileOpenOrUnderALongName) {
    const std::wstring folder = std::filesystem::current_path().wstring() + L'\\';
    const auto exists = [](const String& uri) { return getPathes()->fileExists(makeURIFromString(uri).get()); };
    for (const size_t nameLength : {20, 250}) {
        const P<IURI> uri = uriFromPath(padded(folder + L"exists-", folder.size() + nameLength));
        EXPECT_FALSE(exists(uri->toString()));
        const win32::KernelHandle file(CreateFileW(pathFromURI(uri.get(), false).toWide().c_str(), GENERIC_WRITE, 0,
                                                   nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        ASSERT_TRUE(file);
        EXPECT_TRUE(exists(uri->toString()));
        EXPECT_FALSE(exists(uri->toString() + "%00.mp4"));
        EXPECT_FALSE(exists(uri->toString().replace("file:", "other:")));
        EXPECT_FALSE(exists(uri->getFolderURI()->toString()));
    }
    EXPECT_FALSE(exists(padded(L"", 300)));
}

TEST(Pathes, ListsTheInvalidCharactersOfAFileName) {
    String invalid;
    EXPECT_TRUE(getPathes()->checkFileName(L"a \u0416\t.txt", invalid));
    EXPECT_FALSE(getPathes()->checkFileName("a:b?c", invalid));
    EXPECT_EQ(invalid, ":, ?");
    EXPECT_FALSE(getPathes()->checkFileName(R"("*/<>\|)", invalid));
    EXPECT_EQ(invalid, R"(:, ?, ", *, /, <, >, \, |)");
    EXPECT_TRUE(getPathes()->checkFileName("a", invalid));
}

TEST(Pathes, NothingOutsideAFolderSeemsInside) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"file:///C:/Data/x.txt?a", "file:///c:/data/?b", true},
        {"file:///C:/Data/", "file:///c:/data/", true},
        {"file:///C:/Data", "file:///c:/data", true},
        {"file:/C:/%64ata/x", "file:///C:/other/../data/", true},
        {"file://SRV/sh/x", "file://srv/sh/", true},
        {"file:///C:/Data/x.txt", "file:///C:/Data", false},
        {"file:///C:/database", "file:///C:/data/", false},
        {"file://other/sh/x", "file://srv/sh/", false},
        {"other:///C:/data/x", "file:///C:/data/", false},
        {"data/x", "data/", false},
        {"file:///C:/data/../secret", "file:///C:/data/", false},
        {"file:///C:/data/%2E%2E/secret", "file:///C:/data/", false},
        {"file:///C:/data/..%5Csecret", "file:///C:/data/", false},
        {"file:///C:/data/%5C..%5Csecret", "file:///C:/data/", false},
    };
    for (const auto& [item, folder, expected] : cases) {
        EXPECT_EQ(getPathes()->isSameOrInside(makeURIFromString(item).get(), makeURIFromString(folder).get()), expected)
            << item << " in " << folder;
    }
}

TEST(Pathes, ExpandsEnvironmentVariablesOfAnyLength) {
    const String value = padded(L"\u0416", 16200);
    ASSERT_TRUE(SetEnvironmentVariableW(L"TAVO_TEST", value.toWide().c_str()));
    EXPECT_TRUE(getPathes()->expandEnvironmentStrings("%TAVO_TEST%;%TAVO_TEST%") == value + ";" + value);
    SetEnvironmentVariableW(L"TAVO_TEST", nullptr);
    EXPECT_EQ(getPathes()->expandEnvironmentStrings("%TAVO_TEST%"), "%TAVO_TEST%");
}

TEST(Pathes, UnexpandsKnownFolders) {
    const String path = getPathes()->expandEnvironmentStrings(R"(%SystemRoot%\x)");
    EXPECT_EQ(getPathes()->unexpandEnvironmentStrings(path), R"(%SystemRoot%\x)");
    EXPECT_THAT([] { getPathes()->unexpandEnvironmentStrings(R"(Q:\x)"); },
                throwsError<CError>("error unexpanding environmental string"));
}

} // namespace
} // namespace tavo
