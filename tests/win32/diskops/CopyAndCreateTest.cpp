/*
 * Tests copying files and creating folders through the file system object, on real files in a
 * scratch folder. A listener that records its calls, and can stop or throw at a chosen one, stands
 * for the user of a copy. A substitute for CopyFileExW calls the progress routine in known steps,
 * which lets the tests follow a report from the system call to the listener and the answer back.
 * The routine is also called directly, for totals and cases that a small file cannot produce.
 */
#include <windows.h>

#include <vector>

#include "core/error/Win32Error.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/win32/diskops/DiskTesting.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/FileOperations.h"

namespace tavo::win32 {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Answers as it is told, and remembers what it heard.
class CListener : public CObject, public virtual IProgressListener {
public:
    // `stopAt` counts calls from 1. The default of -1 matches no count, so such a listener never
    // stops the copy.
    explicit CListener(int stopAt = -1) : stopAt_(stopAt) {}

    bool onProgress(int64_t done, int64_t total) override {
        // Recorded before anything is decided, so the size of `calls` is the number of the current
        // call, and the call that stops or throws is on the list too.
        calls.emplace_back(done, total);
        if (throwAt == std::ssize(calls))
            throw CError("from the listener");
        return std::ssize(calls) != stopAt_;
    }

    std::vector<std::pair<int64_t, int64_t>> calls;
    int throwAt = -1;

private:
    int stopAt_;
};

LARGE_INTEGER large(int64_t value) {
    LARGE_INTEGER result;
    result.QuadPart = value;
    return result;
}

// Wine's copy never reports progress. This one reports it in steps of 4 bytes and honours the answer and the flag as
// Windows does, removing the part it wrote when it is stopped.
BOOL WINAPI copyInSteps(const wchar_t* source, const wchar_t* target, LPPROGRESS_ROUTINE routine, void* data,
                        BOOL* cancel, DWORD flags) {
    // The whole file is copied first and the progress is played out afterwards, so a stop has to
    // delete a complete target.
    if (!CopyFileW(source, target, (flags & COPY_FILE_FAIL_IF_EXISTS) != 0))
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    GetFileAttributesExW(source, GetFileExInfoStandard, &attributes);
    // The low half of the size is enough for the few bytes that these tests copy.
    const int64_t size = attributes.nFileSizeLow;
    // Ten bytes give the reports 0, 4, 8 and 10: the last step is cut to the size, and the loop
    // ends only after that has been reported. An empty file would be reported once, as 0 of 0.
    for (int64_t done = 0;; done = std::min(done + 4, size)) {
        if (*cancel || routine(large(size), large(done), large(size), large(done), 1, CALLBACK_CHUNK_FINISHED, nullptr,
                               nullptr, data) != PROGRESS_CONTINUE) {
            DeleteFileW(target);
            SetLastError(ERROR_REQUEST_ABORTED);
            return FALSE;
        }
        if (done == size)
            return TRUE;
    }
}

class CopyTest : public testing::Test {
protected:
    ScratchFolder folder;
    const P<IFileSystem> fileSystem = createObject<CFileSystem>();
    const P<IURI> source = folder.write("source.txt", "0123456789");
    const P<IURI> target = folder.uri("target.txt");
};

TEST_F(CopyTest, CopiesAFileWithOrWithoutAListener) {
    fileSystem->copyFile(source.get(), target.get(), false, nullptr);
    EXPECT_EQ(folder.read("target.txt"), "0123456789");
    folder.write("source.txt", "new");
    const P<CListener> listener = createObject<CListener>();
    // Only the result is checked, since without the hook the number of reports depends on the
    // system.
    fileSystem->copyFile(source.get(), target.get(), true, listener.get());
    EXPECT_EQ(folder.read("target.txt"), "new");
}

TEST_F(CopyTest, RefusesWhatIsNoFileOfTheDisk) {
    const P<IURI> registry = uriOf("registry:/HKEY_CURRENT_USER/x");
    // A folder is refused on either side, even where the other side would do. The error is a bad
    // argument here, while the schemes below get the error for a method that is not implemented.
    for (const auto& [from, to] :
         {std::pair{source, folder.uri("folder/")}, {folder.uri("folder/"), target}, {source, uriOf("")}}) {
        EXPECT_THROW(fileSystem->copyFile(from.get(), to.get(), true, nullptr), CInvalidArgError);
    }
    EXPECT_THAT([&] { fileSystem->copyFile(registry.get(), target.get(), true, nullptr); },
                throwsError<CMethodNotImplementedError>(HasSubstr("CFileSystem::copyFile")));
    EXPECT_THROW(fileSystem->copyFile(source.get(), uriOf("shellid:/14001f50e04fd020ea3a6910a2d808002b30309d").get(),
                                      true, nullptr),
                 CMethodNotImplementedError);
    EXPECT_FALSE(folder.exists("target.txt"));
}

TEST_F(CopyTest, AnExistingTargetStaysWithoutOverwrite) {
    folder.write("target.txt", "kept");
    // The message must name both URIs and carry the system's reason, and must be the same with a
    // listener as without one.
    const std::string named =
        "Error copying file '" + source->toString().toStdString() + "' to '" + target->toString().toStdString() + "'";
    const auto fails = throwsError<CFileError>(
        AllOf(HasSubstr(named), HasSubstr(getSystemErrorText(ERROR_FILE_EXISTS).toStdString())));
    EXPECT_THAT([&] { fileSystem->copyFile(source.get(), target.get(), false, nullptr); }, fails);
    const P<CListener> listener = createObject<CListener>();
    EXPECT_THAT([&] { fileSystem->copyFile(source.get(), target.get(), false, listener.get()); }, fails);
    EXPECT_EQ(folder.read("target.txt"), "kept");
    // Onto itself, a copy must not empty the file that it reads.
    EXPECT_THROW(fileSystem->copyFile(source.get(), source.get(), true, nullptr), CFileError);
    EXPECT_EQ(folder.read("source.txt"), "0123456789");
}

TEST_F(CopyTest, TheListenerHearsTheBytesAndMayStopTheCopy) {
    const ImportHook copy(nullptr, "CopyFileExW", &copyInSteps);
    const P<CListener> all = createObject<CListener>();
    fileSystem->copyFile(source.get(), target.get(), false, all.get());
    EXPECT_THAT(all->calls, ElementsAre(Pair(0, 10), Pair(4, 10), Pair(8, 10), Pair(10, 10)));
    EXPECT_EQ(folder.read("target.txt"), "0123456789");

    // Stopping at call 1 means before any byte is reported, at call 3 after 8 of 10. Either way
    // copyFile returns normally, so the caller learns of the stop from its own listener and not
    // from an exception. The first round also shows that the target left by the full copy above is
    // gone after a stop.
    for (const int stopAt : {1, 3}) {
        const P<CListener> stopping = createObject<CListener>(stopAt);
        fileSystem->copyFile(source.get(), target.get(), true, stopping.get());
        EXPECT_EQ(std::ssize(stopping->calls), stopAt);
        EXPECT_FALSE(folder.exists("target.txt"));
    }

    // Through Windows' frames no exception may pass; it reaches the caller afterwards.
    const P<CListener> throwing = createObject<CListener>();
    // The second report, 4 of 10, throws. The copy must be cancelled as after a stop, so that no
    // partial target remains when the exception comes out of copyFile.
    throwing->throwAt = 2;
    EXPECT_THAT([&] { fileSystem->copyFile(source.get(), target.get(), true, throwing.get()); },
                throwsError<CError>("from the listener"));
    EXPECT_FALSE(folder.exists("target.txt"));
}

TEST(CopyProgressRoutine, AnswersForTheListener) {
    const P<CListener> listener = createObject<CListener>(2);
    CopyProgress progress{listener.get(), nullptr};
    const auto call = [&](void* data, int64_t done) {
        // The total, 1 << 33, has only zeros in its low 32 bits, so a total cut to 32 bits would
        // reach the listener as 0. The stream's own size is passed as 0, which shows that the
        // file's total is the one handed on.
        return copyProgressRoutine(large(1LL << 33), large(done), large(0), large(0), 1, CALLBACK_STREAM_SWITCH,
                                   nullptr, nullptr, data);
    };
    EXPECT_EQ(call(&progress, 5), PROGRESS_CONTINUE);
    EXPECT_EQ(call(&progress, 6), PROGRESS_CANCEL);
    EXPECT_THAT(listener->calls, ElementsAre(Pair(5, 1LL << 33), Pair(6, 1LL << 33)));
    // Without data, or with data that has no listener, the copy just goes on. Neither call reaches
    // the listener, so its count stays at 2.
    EXPECT_EQ(call(nullptr, 7), PROGRESS_CONTINUE);
    CopyProgress none;
    EXPECT_EQ(call(&none, 7), PROGRESS_CONTINUE);

    // The next call that reaches the listener is its third. The routine catches the exception,
    // answers with a cancel and keeps the exception in `progress.error` for the caller to throw
    // again.
    listener->throwAt = 3;
    EXPECT_EQ(call(&progress, 8), PROGRESS_CANCEL);
    EXPECT_THROW(std::rethrow_exception(progress.error), CError);
}

class CreateFolderTest : public testing::Test {
protected:
    ScratchFolder folder;
    const P<IFileSystem> fileSystem = createObject<CFileSystem>();
};

TEST_F(CreateFolderTest, MakesEveryMissingLevel) {
    const P<IURI> uri = folder.uri("a/b/c/");
    // `a` and `a/b` are missing as well and are made on the way. The flag, which makes an existing
    // folder an error, does no harm while the last level is new.
    EXPECT_TRUE(fileSystem->createFolder(uri.get(), true));
    EXPECT_TRUE(attributesOf(folder, "a/b/c") & FILE_ATTRIBUTE_DIRECTORY);
    // An existing folder counts as success without the flag, whether or not the URI ends in a
    // slash.
    EXPECT_TRUE(fileSystem->createFolder(uri.get(), false));
    EXPECT_TRUE(fileSystem->createFolder(folder.uri("a/b/c").get(), false));
    EXPECT_TRUE(fileSystem->createFolder(folder.uri("a/d").get(), false));
    EXPECT_TRUE(attributesOf(folder, "a/d") & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_THAT([&] { fileSystem->createFolder(uri.get(), true); },
                throwsError<CError>("Error creating the folder '" + uri->toString().toStdString() + "' (" +
                                    getSystemErrorText(ERROR_ALREADY_EXISTS).toStdString() + ")."));
}

TEST_F(CreateFolderTest, AFileOfTheNameIsNoFolder) {
    folder.write("file", "kept");
    folder.write("dir/inner", "kept");
    // The file stands in the way as the last level, with and without a slash, or as a parent in
    // "file/below/". No folder can come of these, so the call throws whatever the flag says.
    for (const char* name : {"file", "file/", "dir/inner/", "file/below/"}) {
        const P<IURI> uri = folder.uri(name);
        for (const bool failIfExists : {false, true}) {
            EXPECT_THROW(fileSystem->createFolder(uri.get(), failIfExists), CError) << name;
        }
    }
    EXPECT_THAT([&] { fileSystem->createFolder(folder.uri("file/").get(), false); },
                throwsError<CError>(HasSubstr("given uri is not a folder")));
    EXPECT_EQ(folder.read("file"), "kept");
    EXPECT_EQ(folder.read("dir/inner"), "kept");
}

TEST_F(CreateFolderTest, ADriveRootIsThereOrNot) {
    // The first two characters of the scratch path, such as "C:", name a drive that surely exists.
    const std::string drive = folder.path().string().substr(0, 2);
    EXPECT_TRUE(fileSystem->createFolder(uriOf("file:///" + drive + "/").get(), false));
    EXPECT_THAT([&] { fileSystem->createFolder(uriOf("file:///" + drive + "/").get(), true); },
                throwsError<CError>(HasSubstr(getSystemErrorText(ERROR_ALREADY_EXISTS).toStdString())));
    // A missing drive cannot be created, and without the flag that is answered with false, not
    // with an exception. The test relies on there being no drive Q:.
    EXPECT_FALSE(fileSystem->createFolder(uriOf("file:///Q:/").get(), false));
    EXPECT_THAT([&] { fileSystem->createFolder(uriOf("file:").get(), false); },
                throwsError<CError>(HasSubstr(getSystemErrorText(ERROR_INVALID_NAME).toStdString())));
}

} // namespace
} // namespace tavo::win32
