#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

// One node of a version resource as GetFileVersionInfoW() copies it: a key, a value, and the nodes inside it.
struct VersionNode {
    std::wstring key;
    std::vector<std::byte> value;
    // Characters for text, and else bytes: what Windows says of the value, which need not be its size.
    WORD valueLength = 0;
    bool text = false;
    std::vector<VersionNode> children;
};

void alignTo4(std::vector<std::byte>& out) {
    out.resize((out.size() + 3) / 4 * 4);
}

void putWord(std::vector<std::byte>& out, size_t at, WORD word) {
    std::memcpy(out.data() + at, &word, sizeof word);
}

void writeNode(std::vector<std::byte>& out, const VersionNode& node) {
    alignTo4(out);
    const size_t start = out.size();
    out.resize(start + 3 * sizeof(WORD));
    putWord(out, start + 2, node.valueLength);
    putWord(out, start + 4, node.text);
    const auto* key = reinterpret_cast<const std::byte*>(node.key.c_str());
    out.insert(out.end(), key, key + (node.key.size() + 1) * sizeof(wchar_t));
    alignTo4(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const VersionNode& child : node.children)
        writeNode(out, child);
    putWord(out, start, static_cast<WORD>(out.size() - start));
}

template <class Value>
std::vector<std::byte> bytesOf(const Value& value) {
    const auto* bytes = reinterpret_cast<const std::byte*>(&value);
    return {bytes, bytes + sizeof value};
}

std::vector<std::byte> textOf(std::wstring_view text) {
    const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
    return {bytes, bytes + text.size() * sizeof(wchar_t)};
}

// A resource of version 1.2.3.4 whose company name is "Trunc" by its length, with more text behind it.
std::vector<std::byte> makeVersionBlock(WORD fixedLength, WORD translationLength) {
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwFileVersionMS = MAKELONG(2, 1);
    fixed.dwFileVersionLS = MAKELONG(4, 3);
    const DWORD translation = MAKELONG(0x0409, 0x04b0);
    const VersionNode strings = {
        L"040904b0",
        {},
        0,
        true,
        {{L"CompanyName", textOf(L"Truncated"), 5, true, {}}, {L"ProductName", textOf(L"Unsaid"), 0, true, {}}}};
    const VersionNode root = {
        L"VS_VERSION_INFO",
        bytesOf(fixed),
        fixedLength,
        false,
        {{L"StringFileInfo", {}, 0, true, {strings}},
         {L"VarFileInfo", {}, 0, true, {{L"Translation", bytesOf(translation), translationLength, false, {}}}}}};
    std::vector<std::byte> block;
    writeNode(block, root);
    return block;
}

TEST(VersionResource, ValuesAreReadWithinTheLengthsThatTheResourceGives) {
    const VersionResource whole = readVersionResource(makeVersionBlock(sizeof(VS_FIXEDFILEINFO), 4).data());
    ASSERT_TRUE(whole.version);
    EXPECT_EQ(whole.version->toString(), "1.2.3.4");
    EXPECT_EQ(whole.texts[VersionResource::kCompanyName], "Trunc");
    EXPECT_EQ(whole.texts[VersionResource::kProductName], "");

    const VersionResource untranslated = readVersionResource(makeVersionBlock(sizeof(VS_FIXEDFILEINFO), 2).data());
    EXPECT_TRUE(untranslated.version);
    EXPECT_EQ(untranslated.texts[VersionResource::kCompanyName], "");

    const VersionResource unversioned = readVersionResource(makeVersionBlock(20, 4).data());
    EXPECT_FALSE(unversioned.version);
    EXPECT_EQ(unversioned.texts[VersionResource::kCompanyName], "");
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
