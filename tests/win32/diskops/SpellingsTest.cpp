/*
 * Copies and moves an item onto other spellings of itself, through the file system, the manager
 * and the system object, and checks that its data is still there. One helper turns a path into a
 * list of URIs that all lead to it, and the tests run their operations over these targets. An
 * operation may refuse with a CError, and some may succeed as a rename in place. The content is
 * read after each attempt, because the next one works on the same item.
 */
#include <windows.h>

#include <functional>

#include <gtest/gtest.h>

#include "core/error/Errors.h"
#include "data/filesystem/IFileSystemManager.h"
#include "data/system/ISystem.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "tests/support/UnixTools.h"
#include "tests/win32/diskops/DiskTesting.h"
#include "win32/files/CFileSystem.h"

// An item has many spellings that Windows accepts: another case, its short name, a final dot, the long prefix, a hard
// link. A copy or move onto any of them must not take the item for another one that it may replace.
namespace tavo::win32 {
namespace {

std::wstring shortPathOf(const std::filesystem::path& path) {
    std::wstring shortPath(MAX_PATH, L'\0');
    // The returned length leaves out the final null, so the resize cuts the buffer to the name; a
    // failure returns 0 and gives an empty string.
    shortPath.resize(GetShortPathNameW(path.c_str(), shortPath.data(), MAX_PATH));
    return shortPath;
}

std::wstring upperCase(std::wstring text) {
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The spellings of a path as URIs: its short name, its upper case, a final dot, a final "\." and the long prefix,
// which a URI can only give escaped (file:///%5C%5C%3F%5CC:%5Cx).
std::vector<P<IURI>> spellingsOf(const std::filesystem::path& path, bool isFolder) {
    // The slash is added to the finished URI text, after the spelling: a folder with a final dot
    // ends in "name./", a file in "name.".
    const String end = isFolder ? "/" : "";
    std::vector<P<IURI>> uris;
    for (const std::wstring& text :
         {shortPathOf(path), upperCase(path.wstring()), path.wstring() + L".", path.wstring() + L"\\."}) {
        uris.push_back(makeURIFromString(uriFromPath(String::fromWide(text))->toString() + end));
    }
    const P<IURI> longForm = makeURIFromPath("file", String::fromWide(LR"(/\\?\)" + path.wstring()));
    uris.push_back(makeURIFromString(longForm->toString() + end));
    return uris;
}

using Operation = std::function<void(const IURI*, const IURI*)>;

class SpellingsTest : public testing::Test {
protected:
    void SetUp() override {
        folder.write("a long folder name/file.txt", "data");
        runUnix(folder, "ln 'a long folder name/file.txt' hard.txt");
    }
    // This runs before the fixture's members are destroyed, so the link is gone when the scratch
    // folder is removed. With -f a link that is already missing is no error.
    void TearDown() override { runUnix(folder, "rm -f hard.txt"); }

    ScratchFolder folder;
    const P<IFileSystem> fileSystem = createObject<CFileSystem>();
    IFileSystemManager& manager = *getFileSystemManager();
    ISystem& system = *getSystem();
};

// Five spellings and the hard link make six targets, each tried with five operations on the same
// file.
TEST_F(SpellingsTest, AFileIsNeverCopiedOrMovedOntoItself) {
    const P<IURI> file = folder.uri("a long folder name/file.txt");
    std::vector<P<IURI>> targets = spellingsOf(folder.path("a long folder name/file.txt"), false);
    targets.push_back(folder.uri("hard.txt"));
    // Each operation is asked to overwrite, because then a target may be removed to make room, and
    // here the target is the source.
    const std::pair<const char*, Operation> operations[] = {
        {"copyFile", [&](const IURI* s, const IURI* t) { fileSystem->copyFile(s, t, true, nullptr); }},
        {"manager copyFile", [&](const IURI* s, const IURI* t) { manager.copyFile(s, t, true, nullptr); }},
        {"manager moveFile", [&](const IURI* s, const IURI* t) { manager.moveFile(s, t, true, nullptr); }},
        {"ISystem::copyFile", [&](const IURI* s, const IURI* t) { system.copyFile(s, t, true); }},
        {"ISystem::moveFile", [&](const IURI* s, const IURI* t) { system.moveFile(s, t, true); }},
    };
    for (const P<IURI>& target : targets) {
        for (const auto& [name, run] : operations) {
            try {
                run(file.get(), target.get());
                // Only a rename in place may succeed.
                EXPECT_STREQ(name, "ISystem::moveFile") << target->toString().toStdString();
            } catch (const CError&) {
            }
            // Read whether the operation threw or not. Both names must still lead to the data, so
            // a move onto the hard link may not use up the source's name either.
            EXPECT_EQ(folder.read("a long folder name/file.txt"), "data")
                << name << " onto " << target->toString().toStdString();
            EXPECT_EQ(folder.read("hard.txt"), "data") << name << " onto " << target->toString().toStdString();
        }
    }
}

TEST_F(SpellingsTest, AFolderIsNeverMovedOntoOrIntoItself) {
    const P<IURI> source = folder.uri("a long folder name/");
    std::vector<P<IURI>> targets = spellingsOf(folder.path("a long folder name"), true);
    // The spellings already end in "/", so the added text names a folder inside the source,
    // reached through that spelling.
    for (const P<IURI>& spelling : spellingsOf(folder.path("a long folder name"), true))
        targets.push_back(makeURIFromString(spelling->toString() + "inside/"));
    for (const P<IURI>& target : targets) {
        for (const bool overwrite : {true, false}) {
            // The manager has to refuse all ten targets, with and without overwriting. The system
            // object below may rename the folder onto a spelling of itself, but a move into itself
            // must throw.
            EXPECT_THROW(manager.moveFolder(source.get(), target.get(), overwrite), CError)
                << target->toString().toStdString();
            try {
                system.moveFolder(source.get(), target.get(), overwrite);
                EXPECT_FALSE(target->toString()->endsWithLatin1("inside/")) << target->toString().toStdString();
            } catch (const CError&) {
            }
            EXPECT_EQ(folder.read("a long folder name/file.txt"), "data")
                << target->toString().toStdString() << ' ' << overwrite;
        }
    }
}

} // namespace
} // namespace tavo::win32
