#include <filesystem>
#include <string>

#include "core/error/Errors.h"
#include "data/filesystem/IFileProgressListener.h"
#include "data/filesystem/IFileSystemManager.h"
#include "data/stream/CMemoryIOStream.h"
#include "data/stream/CStreamFactoryBase.h"
#include "data/uri/URIErrors.h"
#include "tests/support/FakeFileSystems.h"
#include "tests/support/Matchers.h"
#include "tests/support/MemoryBlocks.h"
#include "tests/win32/diskops/DiskTesting.h"
#include "win32/system/CSystem.h"

namespace tavo::win32 {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

constexpr const char* kScheme = "import";
const std::string kContent(100000, 'i');

// Serves the items of its scheme, each a file known only by its URI.
class CImportFileSystem : public CFileSystemStub {
public:
    bool isSupportedURI(const IURI* uri) const override { return uri->isScheme(kScheme); }
    bool isNonFileURI(const IURI*) const override { return true; }
    P<IFileObject> getFileObject(const IURI* uri) override {
        return createObject<CFakeFileObject>(uri->clone(), false, std::ssize(kContent));
    }
};

class CImportStreams : public CStreamFactoryBase {
public:
    P<ISeekableInStream> tryOpenSeekableInStream(const IURI* uri, ShareMode) override {
        return uri->isScheme(kScheme) ? createObject<CMemoryIOStream>(blockOf(kContent), uri) : nullptr;
    }
    P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI*, ShareMode, OpenMode, bool) override { return nullptr; }
    P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI*, ShareMode, OpenMode, bool) override { return nullptr; }
};

// Valid names are not this test's matter.
class CImportingSystem : public CSystem {
public:
    String makeValidFileName(const String& name, const String& replacement) const override {
        return name.replace(":", replacement);
    }
};

// Every name seems taken.
class CCrowdedSystem : public CImportingSystem {
public:
    bool fileExists(const IURI*) const override { return true; }
};

class CStopAtFirst : public CObject, public virtual IFileProgressListener {
public:
    bool onProgress(int64_t, int64_t) override { return true; }
    bool onFileProgress(const String&, int64_t, int64_t) override { return false; }
};

class FileImportTest : public testing::Test {
protected:
    FileImportTest() {
        getFileSystemManager()->addFileSystem(fileSystem.get());
        getStreamManager()->addFactory(streams.get());
    }

    ~FileImportTest() override {
        getStreamManager()->removeFactory(streams.get());
        getFileSystemManager()->removeFileSystem(fileSystem.get());
    }

    ScratchFolder folder;
    const P<IFileSystem> fileSystem = createObject<CImportFileSystem>();
    const P<IStreamFactory> streams = createObject<CImportStreams>();
    const P<ISystem> system = createObject<CImportingSystem>();
};

TEST_F(FileImportTest, AnItemOfAnotherSchemeLandsInTheFolderUnderAFreeName) {
    const P<IURI> item = uriOf("import:/a:b.txt");
    // Named without its final "/", the folder is still the one to hold the copy.
    const P<IURI> imports = folder.uri("imports");
    const P<IURI> first = system->copyFileIntoFolder(imports.get(), item.get(), nullptr);
    EXPECT_EQ(first->toString(), folder.uri("imports/a_b.txt")->toString());
    const P<IURI> second = system->copyFileIntoFolder(imports.get(), item.get(), nullptr);
    const std::string name = second->getName().toStdString();
    EXPECT_THAT(name, MatchesRegex(R"(a_b-\d+\.txt)"));
    EXPECT_LT(std::stoi(name.substr(4)), 100000);
    EXPECT_EQ(second->getFolderURI()->toString(), first->getFolderURI()->toString());
    for (const P<IURI>& copy : {first, second})
        EXPECT_EQ(folder.read("imports/" + copy->getName().toStdString()), kContent);

    // A stopped copy answers null and leaves what it wrote: nothing, for the first block.
    const P<IFileProgressListener> stop = createObject<CStopAtFirst>();
    EXPECT_FALSE(system->copyFileIntoFolder(imports.get(), item.get(), stop.get()));
    int empty = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("imports")))
        empty += entry.file_size() == 0;
    EXPECT_EQ(empty, 1);
}

TEST_F(FileImportTest, TheSearchForAFreeNameEnds) {
    const P<ISystem> crowded = createObject<CCrowdedSystem>();
    EXPECT_THAT(
        [&] { crowded->copyFileIntoFolder(folder.uri("imports/").get(), uriOf("import:/a:b.txt").get(), nullptr); },
        throwsError<CFileError>(HasSubstr("No free name for 'a_b.txt'")));
}

TEST_F(FileImportTest, AnItemThatNoStreamServesIsAnError) {
    getStreamManager()->removeFactory(streams.get());
    EXPECT_THAT(
        [&] { system->copyFileIntoFolder(folder.uri("imports/").get(), uriOf("import:/x%C3%A9").get(), nullptr); },
        throwsError<CError>("could not open in stream for local filecopy: uri: import:/x%C3%A9"));
}

} // namespace
} // namespace tavo::win32
