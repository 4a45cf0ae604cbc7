/*
 * Tests the system object's file operations on a scratch folder: existence, sizes, moves, copies,
 * imports and times, then other schemes and null URIs. The fixture gives each test a folder of its
 * own, and a listener that records its calls shows what progress was reported. Most failure checks
 * come in two halves, the error itself and a look at the disk that shows what was left as it was.
 * A hook on MoveFileW plays a disk that refuses a rename, which a scratch folder cannot be made to
 * do by itself.
 */
#include <windows.h>

#include <filesystem>

#include "core/thread/KernelHandle.h"
#include "data/filesystem/IFileInformation.h"
#include "data/filesystem/IFileProgressListener.h"
#include "data/filesystem/IFileTimes.h"
#include "data/system/ISystem.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/win32/diskops/DiskTesting.h"
#include "win32/system/FileImport.h"

namespace tavo::win32 {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

// Records the reported positions in order and can end a copy at a chosen call. Calls count from 1,
// so the default of -1 lets a copy run to its end.
class CFileListener : public CObject, public virtual IFileProgressListener {
public:
    explicit CFileListener(int stopAt = -1) : stopAt_(stopAt) {}

    bool onProgress(int64_t done, int64_t total) override {
        calls.emplace_back(done, total);
        return false; // a move on the disk does not ask
    }

    bool onFileProgress(const String& name, int64_t position, int64_t size) override {
        EXPECT_EQ(name, "a_b.txt");
        calls.emplace_back(position, size);
        // The call is recorded before it is counted, so a stopAt of 1 stops at the first one. The
        // signed size keeps the comparison with -1 meaningful.
        return std::ssize(calls) != stopAt_;
    }

    std::vector<std::pair<int64_t, int64_t>> calls;

private:
    int stopAt_;
};

// The order of a directory_iterator is unspecified, so lists of several names are compared without
// regard to order. An empty name lists the scratch folder itself.
std::vector<std::string> namesIn(const ScratchFolder& folder, std::string_view name = {}) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(name)))
        names.push_back(String::fromWide(entry.path().filename().wstring()).toStdString());
    return names;
}

class SystemFilesTest : public testing::Test {
protected:
    ScratchFolder folder;
    ISystem& system = *getSystem();
};

TEST_F(SystemFilesTest, TellsFoldersFromFiles) {
    folder.write("file.txt", "x");
    // At 250 characters the name alone passes the 248 that CreateDirectoryW allows for a path
    // without the long prefix, hence the prefix below. The folder must be found through a plain
    // URI all the same.
    const std::wstring longName(250, L'l');
    const std::string longFolder = String::fromWide(longName).toStdString();
    ASSERT_TRUE(CreateDirectoryW((LR"(\\?\)" + folder.path(longFolder).wstring()).c_str(), nullptr));
    const std::string drive = folder.path().string().substr(0, 2);
    // A final slash does not make a file a folder, nor does its absence make a folder a file. The
    // URI with "%00x" would name the scratch folder, which exists, if it were cut at the null
    // character. Q: is taken to be no drive of the machine.
    const std::pair<P<IURI>, bool> cases[] = {
        {uriOf("file:///" + drive + "/"), true},
        {uriOf("file:///" + drive), true},
        {folder.uri(), true},
        {folder.uri("sub/.."), true},
        {folder.uri(longFolder), true},
        {folder.uri(longFolder + "/"), true},
        {folder.uri("file.txt"), false},
        {folder.uri("file.txt/"), false},
        {folder.uri("missing/"), false},
        {makeURIFromString(folder.uri()->toString() + "%00x"), false},
        {uriOf("file:///Q:/"), false},
    };
    for (const auto& [uri, isFolder] : cases)
        EXPECT_EQ(system.folderExists(uri.get()), isFolder) << uri->toString().toStdString();
    EXPECT_TRUE(system.fileExists(folder.uri("file.txt").get()));
    EXPECT_FALSE(system.fileExists(folder.uri().get()));
}

// A folder named without its final slash has size 0, while "sub/" is an error like a missing file.
// The file a1.txt is there for the patterns to match: a search for "a*.txt" would find it and give
// its size, so the patterns must be refused first.
TEST_F(SystemFilesTest, SizesOfFilesAndOfNothing) {
    EXPECT_EQ(system.getFileSize(folder.write("a1.txt", "0123456789").get()), 10);
    folder.write("sub/x", "");
    EXPECT_EQ(system.getFileSize(folder.uri("sub").get()), 0);
    for (const char* name : {"missing.txt", "sub/", "a*.txt", "a?.txt"}) {
        const P<IURI> uri = folder.uri(name);
        // Caught by hand instead of with EXPECT_THROW, to check that the error carries the URI
        // that was asked for.
        try {
            system.getFileSize(uri.get());
            ADD_FAILURE() << name << " has a size";
        } catch (const CFileNotFoundError& error) {
            EXPECT_EQ(error.getURI()->toString(), uri->toString());
        }
    }
}

TEST_F(SystemFilesTest, MovesAFileByRenamingIt) {
    const P<IURI> source = folder.write("source.txt", "0123456789");
    // The folder "sub" does not exist; the ".." has to be resolved in the text of the path.
    const P<IURI> target = folder.uri("sub/../target.txt");
    const P<CFileListener> listener = createObject<CFileListener>();
    system.moveFileWithProgress(source.get(), target.get(), false, listener.get());
    // A rename reports its start and its end and nothing between, here 0 and 10 of 10 bytes. The
    // listener's false does not stop it.
    EXPECT_THAT(listener->calls, ElementsAre(Pair(0, 10), Pair(10, 10)));
    EXPECT_THAT(namesIn(folder), ElementsAre("target.txt"));
    // The source is gone by now. Although overwriting is allowed, the target must not be cleared
    // for a file that is not there.
    EXPECT_THROW(system.moveFile(source.get(), target.get(), true), CFileNotFoundError);
    EXPECT_EQ(folder.read("target.txt"), "0123456789");
}

TEST_F(SystemFilesTest, ReplacesAnExistingFileOnlyWhenAsked) {
    const P<IURI> source = folder.write("source.txt", "new");
    const P<IURI> target = folder.write("target.txt", "old");
    // Read-only, so that the replacement below has to get past that mark as well.
    makeReadOnly(folder, "target.txt");
    EXPECT_THAT([&] { system.moveFile(source.get(), target.get(), false); },
                throwsError<CFileError>("Error moving file '" + source->toString().toStdString() + "' to '" +
                                        target->toString().toStdString() + "'."));
    EXPECT_EQ(folder.read("target.txt"), "old");
    system.moveFile(source.get(), target.get(), true);
    EXPECT_THAT(namesIn(folder), ElementsAre("target.txt"));
    EXPECT_EQ(folder.read("target.txt"), "new");

    // A file does not replace a folder.
    folder.write("folder/inner.txt", "kept");
    EXPECT_THROW(system.moveFile(target.get(), folder.uri("folder").get(), true), CFileError);
    EXPECT_EQ(folder.read("folder/inner.txt"), "kept");
    EXPECT_EQ(folder.read("target.txt"), "new");
}

// Windows renames in place; Wine may keep the old case. Neither takes the file for a target to replace.
TEST_F(SystemFilesTest, ANewCaseOfTheSameNameKeepsTheFile) {
    const P<IURI> source = folder.write("case.txt", "kept");
    system.moveFile(source.get(), folder.uri("CASE.txt").get(), true);
    folder.write("Folder/inner.txt", "kept");
    system.moveFolder(folder.uri("Folder/").get(), folder.uri("FOLDER/").get(), true);
    // The exact list shows that no second entry was left behind under either case. The reads below
    // work with both outcomes, since looking up a name ignores case.
    EXPECT_THAT(namesIn(folder), UnorderedElementsAre(AnyOf("case.txt", "CASE.txt"), AnyOf("Folder", "FOLDER")));
    EXPECT_EQ(folder.read("CASE.txt"), "kept");
    EXPECT_EQ(folder.read("FOLDER/inner.txt"), "kept");
}

// The path whose renames the hook refuses. The test sets it before each move.
std::wstring refusedSource;

// A move that meets its target and then cannot take its place, as on a disk that refuses the source's rename.
BOOL WINAPI moveRefusingTheSource(const wchar_t* from, const wchar_t* to) {
    // Flips with each refused call: the first reports an existing target, the second a denied
    // access. After two refusals it is false again, so the next source starts from the beginning.
    static bool metTheTarget = false;
    // Compared as paths, so that both kinds of separator are equal. Renames of other paths really
    // happen, and with flags of 0 they do not replace an existing target.
    if (std::filesystem::path(from) != std::filesystem::path(refusedSource))
        return MoveFileExW(from, to, 0); // MoveFileW itself would lead back here
    SetLastError((metTheTarget = !metTheTarget) ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED);
    return FALSE;
}

// Runs the failure once for a file and once for a folder. The first refusal says that the target
// is in the way, the second comes when the source should take its place, at a time when the target
// may already have been put aside.
TEST_F(SystemFilesTest, AFailedReplacementLeavesBothAsTheyWere) {
    const P<IURI> source = folder.write("source.txt", "new");
    const P<IURI> target = folder.write("target.txt", "old");
    folder.write("source/inner.txt", "new");
    folder.write("target/inner.txt", "old");
    const ImportHook move(nullptr, "MoveFileW", &moveRefusingTheSource);
    refusedSource = folder.path("source.txt").wstring();
    EXPECT_THROW(system.moveFile(source.get(), target.get(), true), CFileError);
    refusedSource = folder.path("source").wstring();
    EXPECT_THROW(system.moveFolder(folder.uri("source/").get(), folder.uri("target/").get(), true), CFileError);

    // The exact list would also show a target left under a temporary name.
    EXPECT_THAT(namesIn(folder), UnorderedElementsAre("source.txt", "target.txt", "source", "target"));
    EXPECT_EQ(folder.read("target.txt"), "old");
    EXPECT_EQ(folder.read("source.txt"), "new");
    EXPECT_EQ(folder.read("target/inner.txt"), "old");
    EXPECT_EQ(folder.read("source/inner.txt"), "new");
}

// The target is replaced and not merged: stale.txt must be gone afterwards. The read-only file
// deep in the tree must not hold up the move, and the target is given without its final slash,
// which has to make no difference.
TEST_F(SystemFilesTest, MovesAFolderTreeAndReplacesAnother) {
    folder.write("tree/a b#%.txt", "new");
    folder.write("tree/é/日本.txt", "new");
    makeReadOnly(folder, "tree/é/日本.txt");
    folder.write("old/stale.txt", "old");
    EXPECT_THROW(system.moveFolder(folder.uri("tree/").get(), folder.uri("old/").get(), false), CFileError);
    EXPECT_EQ(folder.read("old/stale.txt"), "old");

    system.moveFolder(folder.uri("tree/").get(), folder.uri("old").get(), true);
    EXPECT_THAT(namesIn(folder), ElementsAre("old"));
    EXPECT_THAT(namesIn(folder, "old"), UnorderedElementsAre("a b#%.txt", "é"));
    EXPECT_EQ(folder.read("old/é/日本.txt"), "new");
}

TEST_F(SystemFilesTest, AFolderMovesNeitherOntoNorIntoItself) {
    folder.write("t/x/sentinel.txt", "kept");
    folder.write("t/sentinel.txt", "kept");
    // Besides the folder itself and a place inside it, the target can be the source's own parent:
    // clearing "t/" to make room would delete "t/x/" before it could move. In the last pair the
    // source is missing, and the existing target must survive that even when overwriting is
    // allowed.
    const std::pair<const char*, const char*> cases[] = {
        {"t/x/", "t/x/"}, {"t/x", "t/x/"}, {"t/x/", "t/x/sub/"}, {"t/x/", "t/"}, {"t/", "t/x/"}, {"t/missing/", "t/x/"},
    };
    for (const auto& [source, target] : cases) {
        for (const bool overwrite : {false, true}) {
            EXPECT_THROW(system.moveFolder(folder.uri(source).get(), folder.uri(target).get(), overwrite), CFileError)
                << source << " to " << target;
        }
    }
    EXPECT_EQ(folder.read("t/x/sentinel.txt"), "kept");
    EXPECT_EQ(folder.read("t/sentinel.txt"), "kept");
    EXPECT_THAT(namesIn(folder, "t"), UnorderedElementsAre("x", "sentinel.txt"));
}

TEST_F(SystemFilesTest, CopiesOnTheDisk) {
    const P<IURI> source = folder.write("source.txt", "0123456789");
    system.copyFile(source.get(), folder.uri("copy.txt").get(), false);
    EXPECT_EQ(folder.read("copy.txt"), "0123456789");
    // The first copy is in the way now, and without overwriting that is an error.
    EXPECT_THROW(system.copyFile(source.get(), folder.uri("copy.txt").get(), false), CFileError);
}

TEST_F(SystemFilesTest, ALocalFileNeedsNoImport) {
    const P<IURI> file = folder.write("local.txt", "x");
    // The result is the URI of the file itself and not of a copy, and the import folder is not
    // even created.
    const P<IURI> imported = system.copyFileIntoFolder(folder.uri("imports/").get(), file.get(), nullptr);
    EXPECT_EQ(imported->toString(), file->toString());
    EXPECT_FALSE(folder.exists("imports"));
}

// The stem ends at the first dot and the extension starts at the last one, so what lies between is
// dropped: "a.tar.gz" becomes "a-42.gz". The stem of ".profile" is empty, which puts the number
// first.
TEST(FileImport, NumberedNamesKeepTheStemAndTheLastExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"a_b.txt", "a_b-42.txt"},   {"a.tar.gz", "a-42.gz"}, {"name", "name-42"},
        {".profile", "-42.profile"}, {"é.日本", "é-42.日本"},
    };
    for (const auto& [name, numbered] : cases)
        EXPECT_EQ(makeNumberedName(String::fromUTF8(name), 42), String::fromUTF8(numbered)) << name;
}

TEST(FileImport, CopiesInBlocksUntilTheListenerStops) {
    // Three full blocks and a short one of 10 bytes. As 7 is odd, 256 neighbouring bytes all
    // differ, so a lost or doubled byte shows in the comparison.
    std::vector<uint8_t> bytes(3 * kImportBlockSize + 10);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    // A stopAt of 0 passes no listener at all. What reached the output is handed back through the
    // parameter even when the copy was stopped.
    const auto copy = [&](int stopAt, std::vector<uint8_t>& written) {
        CByteVectorStream in(bytes), out;
        const P<CFileListener> listener = createObject<CFileListener>(stopAt);
        const bool completed = copyInBlocks(in, out, "a_b.txt", stopAt == 0 ? nullptr : listener.get());
        written = out.bytes;
        return std::pair{completed, listener->calls};
    };
    std::vector<uint8_t> written;
    const int64_t size = std::ssize(bytes);
    // The positions are running totals, one report for each block, and the last one equals the
    // size.
    EXPECT_EQ(copy(-1, written).second,
              (std::vector<std::pair<int64_t, int64_t>>{
                  {kImportBlockSize, size}, {2 * kImportBlockSize, size}, {3 * kImportBlockSize, size}, {size, size}}));
    EXPECT_EQ(written, bytes);
    EXPECT_TRUE(copy(0, written).first);
    EXPECT_EQ(written, bytes);
    // A block is reported before it is written, so stopping at the first call leaves the output
    // empty, and stopping at the third leaves two blocks.
    EXPECT_FALSE(copy(1, written).first);
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(copy(3, written).first);
    EXPECT_EQ(written, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2 * kImportBlockSize));
}

FILETIME toFileTime(int64_t millisecondsSince1900) {
    // A FILETIME counts steps of 100 nanoseconds from 1601. Multiplying by 10000 turns
    // milliseconds into such steps, and the constant adds the 109207 days from 1601 to 1900. The
    // value is then split into its low and high 32 bits.
    const uint64_t value = static_cast<uint64_t>(millisecondsSince1900) * 10000 + 94354848000000000;
    return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

TEST_F(SystemFilesTest, FileTimesAreThoseOfTheMomentTheyAreAskedFor) {
    // 2001-02-03 04:05:06.789 and 1999-12-31 23:59:59.001 UTC.
    constexpr int64_t kWritten = 3190161906789;
    constexpr int64_t kRead = 3155673599001;
    const P<IURI> uri = folder.write("times.txt", "x");
    {
        const KernelHandle file(CreateFileW(folder.path("times.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
        const FILETIME written = toFileTime(kWritten), read = toFileTime(kRead);
        // The order is creation, last access, last write; the null leaves the creation time as it
        // is.
        ASSERT_TRUE(SetFileTime(file.get(), nullptr, &read, &written));
    }
    const P<IFileTimes> times = system.getFileTimes(uri.get());
    EXPECT_EQ(times->getLastWriteTime(), kWritten);
    EXPECT_EQ(times->getLastAccessTime(), kRead);
    EXPECT_GT(times->getCreationTime(), 0);

    folder.write("times.txt", "changed");
    // The object holds the times as they were when it was asked for, so the write just made does
    // not show in it.
    EXPECT_EQ(times->getLastWriteTime(), kWritten);

    // Held open until the test ends. An open that does not share writing fails against this
    // handle, which is why the existing file counts as unreadable below.
    const KernelHandle writing(CreateFileW(folder.path("times.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    // Where the times cannot be read, an object with zeros comes back instead of a null or an
    // error: for a file in use, a missing one, another scheme and an empty URI.
    for (const P<IURI>& unreadable : {uri, folder.uri("missing.txt"), uriOf("registry:/HKEY_USERS/x"), uriOf("")}) {
        const P<IFileTimes> none = system.getFileTimes(unreadable.get());
        EXPECT_EQ(none->getCreationTime(), 0);
        EXPECT_EQ(none->getLastAccessTime(), 0);
        EXPECT_EQ(none->getLastWriteTime(), 0);
    }
}

TEST_F(SystemFilesTest, OtherSchemesGoToTheFileSystemManager) {
    // This key exists for every Windows user, so the refusals come from the scheme and not from a
    // missing key. Questions and deletions answer false, while the size and the new folder, which
    // have no such answer, throw.
    const P<IURI> registry = uriOf("registry:/HKEY_CURRENT_USER/Software");
    EXPECT_FALSE(system.fileExists(registry.get()));
    EXPECT_FALSE(system.folderExists(registry.get()));
    EXPECT_FALSE(system.deleteFile(registry.get()));
    EXPECT_FALSE(system.deleteFolderRecursive(registry.get()));
    EXPECT_THROW(system.getFileSize(registry.get()), CFileNotFoundError);
    EXPECT_THROW(system.createFolder(registry.get(), false), CURITypeNotSupportedError);
}

// A host's bug must give it an error to log, not a crash; and nothing on the disk may change.
TEST_F(SystemFilesTest, ANullURIIsRefusedOrServedByNone) {
    const P<IURI> file = folder.write("tree/file.txt", "kept");
    const P<IURI> tree = folder.uri("tree/");
    const IURI* const none = nullptr;
    using Pair = std::pair<const IURI*, const IURI*>;
    // One end is null while the other is a real file and overwriting is allowed, the case in which
    // a file could be lost. The local Pair hides the matcher of that name.
    for (const auto& [source, target] : {Pair{none, file.get()}, Pair{file.get(), none}}) {
        EXPECT_THROW(system.moveFile(source, target, true), CInvalidArgError);
        EXPECT_THROW(system.copyFile(source, target, true), CInvalidArgError);
    }
    EXPECT_THROW(system.moveFolder(none, tree.get(), true), CInvalidArgError);
    EXPECT_THROW(system.moveFolder(tree.get(), none, true), CInvalidArgError);
    EXPECT_THROW(system.copyFileIntoFolder(none, file.get(), nullptr), CInvalidArgError);
    EXPECT_THROW(system.copyFileIntoFolder(tree.get(), none, nullptr), CInvalidArgError);
    EXPECT_THROW(system.fileExists(none), CInvalidArgError);
    EXPECT_THROW(system.folderExists(none), CInvalidArgError);
    EXPECT_THROW(system.getFileSize(none), CInvalidArgError);
    EXPECT_THROW(system.getFileTimes(none), CInvalidArgError);
    // From here on the answer differs: these two report an unsupported URI instead of an invalid
    // argument, and the deletions below return false without throwing.
    EXPECT_THROW(system.getFileInformation(none), CURITypeNotSupportedError);
    EXPECT_THROW(system.createFolder(none, false), CURITypeNotSupportedError);
    EXPECT_FALSE(system.deleteFile(none));
    EXPECT_FALSE(system.deleteFileUndoable(none));
    EXPECT_FALSE(system.deleteFolder(none));
    EXPECT_FALSE(system.deleteFolderRecursive(none));
    EXPECT_FALSE(system.deleteFolderUndoable(none));
    EXPECT_EQ(folder.read("tree/file.txt"), "kept");
    EXPECT_EQ(namesIn(folder, "tree"), std::vector<std::string>{"file.txt"});
}

} // namespace
} // namespace tavo::win32
