#include <windows.h>

#include <filesystem>

#include "data/filesystem/IFileTimes.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/files/CFileInformation.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/CFileVersion.h"

namespace tavo::win32 {
namespace {

std::filesystem::path getProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), path.size()));
    return path;
}

P<IURI> getProgramURI() {
    return uriFromPath(String::fromWide(getProgramPath().native()));
}

TEST(FileVersion, ItsNumbersAreUnsignedWordsAndTheBuildIsPrintedThird) {
    VS_FIXEDFILEINFO fixed{};
    fixed.dwFileVersionMS = MAKELONG(2, 1);
    fixed.dwFileVersionLS = MAKELONG(65535, 3);
    fixed.dwProductVersionMS = MAKELONG(9, 9);
    const P<IVersion> version = makeFileVersion(fixed);
    EXPECT_EQ(version->getMajor(), 1);
    EXPECT_EQ(version->getMinor(), 2);
    EXPECT_EQ(version->getBuild(), 3);
    EXPECT_EQ(version->getRevision(), 65535);
    EXPECT_EQ(version->getExtraNumber(), 0);
    EXPECT_EQ(version->getVersionType(), 5);
    EXPECT_EQ(version->toString(), "1.2.3.65535");
}

// The test program carries a version resource of its own, made by the resource compiler.
TEST(FileInformation, TheVersionResourceIsReadInItsFirstLanguage) {
    const P<IFileInformation> information = createObject<CFileSystem>()->getFileInformation(getProgramURI().get());
    EXPECT_EQ(information->getCompanyName(), "Fixture Company");
    EXPECT_EQ(information->getLegalCopyright(), "Copyright 2026 Fixture");
    EXPECT_EQ(information->getOriginalFilename(), "fixture.exe");
    EXPECT_EQ(information->getProductName(), "Fixture Product");
    EXPECT_EQ(information->getProductVersion(), "2.0 beta");
    EXPECT_EQ(information->getFileDescription(), "Reads its own version");
    EXPECT_EQ(information->getInternalName(), "fixture");
    // Only the second language has it.
    EXPECT_EQ(information->getLegalTrademarks(), "");

    ASSERT_TRUE(information->hasVersion());
    EXPECT_EQ(information->getVersion()->toString(), "1.2.3.65535");
    EXPECT_EQ(information->getSize(), static_cast<int64_t>(std::filesystem::file_size(getProgramPath())));
    ASSERT_TRUE(information->getFileTimes());
    EXPECT_GT(information->getFileTimes()->getLastWriteTime(), 0);
}

TEST(FileInformation, WithoutATranslationTheTextsAreEmpty) {
    const std::filesystem::path module = getProgramPath().parent_path() / L"test_untranslated.dll";
    const P<IFileInformation> information = makeFileInformation(uriFromPath(String::fromWide(module.native())).get());
    EXPECT_EQ(information->getCompanyName(), "");
    EXPECT_EQ(information->getVersion()->toString(), "4.5.6.7");
}

TEST(FileInformation, AFileWithoutAResourceHasItsSizeAlone) {
    const ScratchFolder folder;
    const P<IFileInformation> information = makeFileInformation(folder.write("x.txt", "12345").get());
    EXPECT_FALSE(information->hasVersion());
    EXPECT_FALSE(information->getVersion());
    for (const String& text :
         {information->getCompanyName(), information->getProductVersion(), information->getInternalName()})
        EXPECT_EQ(text, "");
    EXPECT_EQ(information->getSize(), 5);

    EXPECT_THROW(makeFileInformation(folder.uri("missing.exe").get()), CFileNotFoundError);
}

} // namespace
} // namespace tavo::win32
