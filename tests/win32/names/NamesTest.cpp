#include <windows.h>

#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "core/error/Win32Error.h"
#include "core/object/CGlobalObjFactory.h"
#include "data/random/CMersenneTwisterRandomNumberGenerator.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/system/CSystem.h"

namespace tavo::win32 {
namespace {

using testing::SizeIs;

// The name that the system's generator gives after `skipped` others, as the standard's own generator makes it.
std::string nameAfter(uint32_t seed, int skipped, const std::string& prefix, const std::string& suffix) {
    std::mt19937 standard(seed);
    standard.discard(skipped);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(standard()));
    return prefix + digits + suffix;
}

bool isHexName(const std::string& name, const std::string& prefix, const std::string& suffix) {
    return std::regex_match(name, std::regex(prefix + "[0-9A-F]{8}" + suffix));
}

int attempts = 0;

HANDLE WINAPI refuseToCreate(const wchar_t*, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, HANDLE) {
    ++attempts;
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

void seedSharedGenerator(uint32_t seed) {
    getSingleton<createRandomNumberGenerator>()->seed(seed);
}

std::string nameOf(const P<IURI>& uri) {
    return uri->getName().toStdString();
}

class Names : public testing::Test {
protected:
    ~Names() override { system = nullptr; }

    ScratchFolder folder;
    P<CSystem> system = createObject<CSystem>();
};

TEST_F(Names, UniqueFilesAreEmptyAndNamedInHexInsideAFolderThatIsMadeForThem) {
    const P<IURI> file = system->createUniqueFile(folder.uri("missing/deeper/").get(), "tmp", ".dat");
    EXPECT_TRUE(isHexName(nameOf(file), "tmp", "\\.dat")) << nameOf(file);
    EXPECT_EQ(file->toString(), folder.uri("missing/deeper/" + nameOf(file))->toString());
    EXPECT_EQ(folder.read("missing/deeper/" + nameOf(file)), "");

    // A folder named without its final "/" is still the folder.
    const P<IURI> inside = system->createUniqueFile(folder.uri("plain").get(), "", "");
    EXPECT_TRUE(folder.exists("plain/" + nameOf(inside))) << inside->toString().toStdString();

    const P<IURI> made = system->createUniqueFolder(folder.uri().get(), "dir", ".d");
    EXPECT_TRUE(made->isDirectory());
    EXPECT_TRUE(isHexName(nameOf(made), "dir", "\\.d")) << nameOf(made);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path(nameOf(made))));
}

TEST_F(Names, ANameInUseIsPassedOverForTheNextDraw) {
    for (const bool isFolder : {false, true}) {
        seedSharedGenerator(77);
        const auto create = [&] {
            return isFolder ? system->createUniqueFolder(folder.uri().get(), "c", "")
                            : system->createUniqueFile(folder.uri().get(), "c", "");
        };
        const P<IURI> first = create();
        seedSharedGenerator(77);
        const P<IURI> second = create();
        EXPECT_EQ(nameOf(first), nameAfter(77, isFolder ? 2 : 0, "c", ""));
        EXPECT_EQ(nameOf(second), nameAfter(77, isFolder ? 3 : 1, "c", ""));
    }
}

TEST_F(Names, FilesAndFoldersMadeOnManyThreadsNeverCollide) {
    // The first names of the sequence are taken already, so the threads collide with them and with each other.
    constexpr uint32_t kSeed = 5;
    constexpr int kTaken = 50;
    std::set<std::string> taken;
    for (int i = 0; i < kTaken; ++i)
        taken.insert(nameAfter(kSeed, i, "n", ""));
    for (const std::string& name : taken)
        folder.write(name, "");
    seedSharedGenerator(kSeed);

    constexpr int kThreads = 6;
    constexpr int kEach = 30;
    std::vector<std::vector<std::string>> made(kThreads);
    {
        std::vector<std::jthread> threads;
        threads.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, names = &made[t]] {
                for (int i = 0; i < kEach; ++i) {
                    const P<IURI> uri = i % 2 ? system->createUniqueFolder(folder.uri().get(), "n", "")
                                              : system->createUniqueFile(folder.uri().get(), "n", "");
                    names->push_back(nameOf(uri));
                }
            });
        }
    }
    std::set<std::string> all;
    for (const auto& names : made) {
        for (const std::string& name : names) {
            EXPECT_FALSE(taken.contains(name)) << name;
            all.insert(name);
        }
    }
    EXPECT_THAT(all, SizeIs(kThreads * kEach));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), kTaken + kThreads * kEach);
}

TEST_F(Names, ASearchThatCannotSucceedEndsWithTheLastError) {
    EXPECT_THAT([&] { system->createUniqueFolder(folder.uri("missing/").get(), "x", ""); },
                throwsError<CFileNotFoundError>(
                    ("Error creating unique folder name. " + getSystemErrorText(ERROR_PATH_NOT_FOUND)).toStdString()));

    attempts = 0;
    const ImportHook hook(kTestProgram, "CreateFileW", refuseToCreate);
    EXPECT_THAT([&] { system->createUniqueFile(folder.uri().get(), "x", ""); },
                throwsError<CError>(
                    ("Error creating unique file name. " + getSystemErrorText(ERROR_FILE_EXISTS)).toStdString()));
    EXPECT_EQ(attempts, 10000);
}

TEST_F(Names, TemporaryFilesAreRememberedUntilDeletedAndFoldersAreNot) {
    const P<IURI> temp = system->getTempFolder();
    const P<IURI> file = system->createTemporaryFile("tavo", ".tmp");
    const P<IURI> gone = system->createTemporaryFile("tavo", ".tmp");
    const P<IURI> kept = system->createTemporaryFolder("tavo", "");
    EXPECT_TRUE(getPathes()->isSameOrInside(file.get(), temp.get())) << file->toString().toStdString();
    EXPECT_TRUE(getPathes()->isSameOrInside(kept.get(), temp.get())) << kept->toString().toStdString();
    ASSERT_TRUE(DeleteFileW(system->uriToPath(gone.get(), false).toWide().c_str()));

    system->deleteTemporaryFiles();
    EXPECT_FALSE(system->fileExists(file.get()));
    EXPECT_TRUE(system->folderExists(kept.get()));

    // The list is empty now: a file made again under the name stays.
    const std::wstring path = system->uriToPath(file.get(), false).toWide();
    CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    system->deleteTemporaryFiles();
    EXPECT_TRUE(system->fileExists(file.get()));
    EXPECT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_TRUE(system->deleteFolder(kept.get()));
}

TEST_F(Names, AFileThatCannotBeDeletedStaysOnTheList) {
    const P<IURI> file = system->createTemporaryFile("tavo", ".tmp");
    {
        const HANDLE open = CreateFileW(system->uriToPath(file.get(), false).toWide().c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(open, INVALID_HANDLE_VALUE);
        EXPECT_THROW(system->deleteTemporaryFiles(), CException);
        CloseHandle(open);
    }
    system->deleteTemporaryFiles();
    EXPECT_FALSE(system->fileExists(file.get()));
}

TEST_F(Names, TemporaryFilesMadeWhileOthersAreDeletedAreAllDeletedInTheEnd) {
    std::vector<P<IURI>> made;
    {
        std::jthread deleter([&](const std::stop_token& stop) {
            while (!stop.stop_requested())
                system->deleteTemporaryFiles();
        });
        for (int i = 0; i < 40; ++i)
            made.push_back(system->createTemporaryFile("tavo", ".tmp"));
    }
    system->deleteTemporaryFiles();
    for (const P<IURI>& file : made)
        EXPECT_FALSE(system->fileExists(file.get())) << file->toString().toStdString();
}

TEST_F(Names, ValidFileNamesReplaceWhatWindowsRefuses) {
    const struct {
        String name;
        String replacement;
        String expected;
    } cases[] = {
        {"a:b", "_", "a_b"},
        {"a:b", nullString, "a%3Ab"},
        {"a:b", "", "ab"},
        {"a\tb\x7F"
         "c\x01",
         "_", "a_b_c_"},
        {"a\tb\x7F", nullString, "a%09b%7F"},
        {R"(<>:"/\|?*)", "--", "------------------"},
        {"\r\n", "", ""},
        {L"\u00E9t\u00E9 \U0001F600.txt", "_", L"\u00E9t\u00E9 \U0001F600.txt"},
        {"50%.txt", nullString, "50%.txt"},
    };
    for (const auto& [name, replacement, expected] : cases)
        EXPECT_EQ(system->makeValidFileName(name, replacement), expected) << name.toStdString();
}

TEST_F(Names, ValidRelativePathsKeepTheirSlashesAndMayKeepTheDrive) {
    const struct {
        String path;
        bool keepDriveColon;
        String expected;
    } cases[] = {
        {"/C:/x:y/z", true, "/C:/x_y/z"},
        {"/C:/x:y/z", false, "/C_/x_y/z"},
        {"C:/x:y", true, "C:/x_y"},
        {"ab:c", true, "ab_c"},
        {"/a:b", true, "/a:b"},
        {R"(a\b/c|d)", true, "a_b/c_d"},
        {L"\U0001F600:x:", true, L"\U0001F600:x_"},
    };
    for (const auto& [path, keep, expected] : cases)
        EXPECT_EQ(system->makeValidRelativePath(path, "_", keep), expected) << path.toStdString() << ' ' << keep;
    EXPECT_EQ(system->makeValidRelativePath("/C:/x:y", nullString, true), "/C:/x%3Ay");
}

TEST_F(Names, RebasingMovesAURIToTheSamePlaceUnderAnotherFolder) {
    const struct {
        const char* uri;
        const char* oldBase;
        const char* newBase;
        const char* expected; // null for no answer
    } cases[] = {
        // From another scheme, names become valid on Windows, and escapes lose their percent sign.
        {"wpd://dev/music/a:b.mp3", "wpd://dev/music/", "file:///C:/to/", "file:///C:/to/a_3Ab.mp3"},
        {"wpd://dev/music/sub/50%25%3F.mp3", "wpd://dev/music/", "file:///C:/to/", "file:///C:/to/sub/50__3F.mp3"},
        {"wpd://dev/music/a%20b?q#f", "wpd://dev/music/", "file:///C:/to/", "file:///C:/to/a%20b"},
        {"sub/a:b", "", "file:///C:/to/", "file:///C:/to/sub/a_3Ab"},
        // Within one scheme, names stay as they are.
        {"file:///C:/from/a/50%25.txt", "file:///C:/from/", "file:///D:/to/", "file:///D:/to/a/50%25.txt"},
        {"sub/x", "file:///C:/from/", "http://h/to/", "http://h/to/sub/x"},
        // A device's folder lends its storage to the item.
        {"file:///C:/from/a%20b.txt", "file:///C:/from/", "wpd://dev/to/#store", "wpd://dev/to/a%20b.txt#store"},
        {"file:///C:/from/a.txt", "file:///C:/from/", "WMD://dev/to/#store", "WMD://dev/to/a.txt#store"},
        {"file:///C:/from/a.txt", "file:///C:/from/", "wpd://dev/to/", "wpd://dev/to/a.txt"},
        // No answer.
        {"", "file:///C:/from/", "file:///D:/to/", nullptr},
        {"http://h/from/x", "file:///C:/from/", "file:///D:/to/", nullptr},
        {"file:///C:/from/x", "file:///C:/from/", "file:///D:/to", nullptr},
        {"file:///C:/from/x", "file:///C:/from", "file:///D:/to/", nullptr},
        {"file:///C:/from/x", "", "file:///D:/to/", nullptr},
        {"file:///C:/from/x", "/C:/from/", "file:///D:/to/", nullptr},
        {"file:///C:/from/x", "file:///C:/from/", "/D:/to/", nullptr},
        {"file:///C:/from/x", "file:///C:/from/", "", nullptr},
    };
    for (const auto& [uri, oldBase, newBase, expected] : cases) {
        const P<IURI> rebased = system->rebaseURI(makeURIFromString(uri).get(), makeURIFromString(oldBase).get(),
                                                  makeURIFromString(newBase).get());
        if (expected)
            EXPECT_EQ(rebased ? rebased->toString() : "(null)", expected) << uri << " from " << oldBase;
        else
            EXPECT_FALSE(rebased) << uri << " from " << oldBase << " to " << newBase;
    }
    EXPECT_FALSE(system->rebaseURI(nullptr, nullptr, makeURIFromString("file:///D:/to/").get()));
    EXPECT_EQ(system->rebaseURI(makeURIFromString("a.txt").get(), nullptr, makeURIFromString("file:///D:/to/").get())
                  ->toString(),
              "file:///D:/to/a.txt");
}

} // namespace
} // namespace tavo::win32
