/*
 * Checks which URIs CFileSystem claims, which strings it takes for volume IDs and which IDs it
 * lists. The lists are compared with those of a CVolumeManager made on the spot, so the expected
 * values follow the machine. Handing in a table with missing volume functions brings out the
 * fallback to drive letters. The last two tests pin down a slot that answers null and the
 * interface's own copyFile.
 */
#include "data/collections/Enumerations.h"
#include "data/uri/CURI.h"
#include "tests/support/Matchers.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/VolumeIDs.h"

namespace tavo::win32 {
namespace {

using testing::Contains;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Builds the IDs in the order of the names, which the comparisons below depend on.
std::vector<String> withPrefix(const P<IConstEnum>& names) {
    std::vector<String> ids;
    for (const String& name : readStrings(names))
        ids.push_back("osfs:" + name);
    return ids;
}

class FileSystemTest : public testing::Test {
protected:
    const P<CFileSystem> fileSystem = createObject<CFileSystem>();
};

TEST_F(FileSystemTest, ItServesFileAndShellURIs) {
    // The two answers are independent: a shell URI is supported and yet not a file, while http is
    // neither supported nor a file. Scheme names match in either case, and a relative URI, having
    // no scheme, is refused.
    const std::tuple<const char*, bool, bool> cases[] = {
        // URI, supported, not a file
        {"FILE:///C:/x", true, false},  {"file://server/share/x", true, false},
        {"SHELLID:/", true, true},      {"shellid:/14001f50e04fd020ea3a6910a2d808002b30309d", true, true},
        {"http://host/x", false, true}, {"osfs:C:/", false, true},
        {"relative/x", false, true},
    };
    for (const auto& [text, supported, nonFile] : cases) {
        const P<IURI> uri = makeURIFromString(text);
        EXPECT_EQ(fileSystem->isSupportedURI(uri.get()), supported) << text;
        EXPECT_EQ(fileSystem->isNonFileURI(uri.get()), nonFile) << text;
    }
}

TEST_F(FileSystemTest, VolumeIDsBeginWithTheirPrefixInItsCase) {
    // Just the prefix is looked at, so the bare prefix passes with no volume behind it. Other
    // case, a leading space, and a short, empty or null text fail.
    const std::pair<String, bool> cases[] = {
        {R"(osfs:C:\)", true},
        {R"(osfs:\\?\Volume{00000000-0000-0000-0000-000000000043}\)", true},
        {"osfs:", true},
        {R"(OSFS:C:\)", false},
        {R"( osfs:C:\)", false},
        {"osf", false},
        {"", false},
        {nullString, false},
    };
    for (const auto& [text, isID] : cases)
        EXPECT_EQ(fileSystem->isVolumeID(text), isID) << text.toStdString();
}

TEST_F(FileSystemTest, TheVolumeIDsAreThoseOfTheVolumeNames) {
    const std::vector<String> ids = readStrings(fileSystem->getVolumeIDs(nullString));
    EXPECT_THAT(ids, ElementsAreArray(withPrefix(CVolumeManager().getVolumeNames())));
    // Two empty lists would also be equal, so the comparison above needs this to mean anything.
    EXPECT_THAT(ids, Not(IsEmpty()));
    EXPECT_THAT(readStrings(fileSystem->getVolumeIDs("file")), ElementsAreArray(ids));
    // The scheme must be null or exactly "file". Upper case is refused here, unlike in the URIs
    // above, and an empty text does not count as null.
    for (const char* other : {"registry", "FILE", "", "shellid"})
        EXPECT_THAT(readStrings(fileSystem->getVolumeIDs(other)), IsEmpty()) << other;
}

TEST_F(FileSystemTest, WithoutVolumeNamesTheVolumeIDsAreTheDrives) {
    VolumeFunctions withoutSearch = VolumeFunctions::lookUp();
    // One missing function is enough to lose the volume names, even with the rest of the search
    // present.
    withoutSearch.findNextVolume = nullptr;
    const std::vector<String> drives = withPrefix(CVolumeManager().getLogicalDrives());
    // Ensures that the expected list is not empty.
    EXPECT_THAT(drives, Contains(String(R"(osfs:C:\)")));
    for (const VolumeFunctions& functions : {VolumeFunctions{}, withoutSearch}) {
        EXPECT_THAT(readStrings(listVolumeIDs(CVolumeManager(functions), nullString)), ElementsAreArray(drives));
        // The fallback keeps the filter by scheme and does not list drives for a foreign one.
        EXPECT_THAT(readStrings(listVolumeIDs(CVolumeManager(functions), "registry")), IsEmpty());
    }
}

TEST_F(FileSystemTest, TheReservedSlotAnswersNull) {
    // Neither null, nor the file system itself, nor a URI changes the answer.
    EXPECT_FALSE(fileSystem->reservedSlot16(nullptr));
    EXPECT_FALSE(fileSystem->reservedSlot16(fileSystem.get()));
    EXPECT_FALSE(fileSystem->reservedSlot16(makeURIFromString("file:///C:/").get()));
}

// A file system without a copy of its own inherits the interface's, which says so.
TEST_F(FileSystemTest, TheInterfacesOwnCopyIsNotImplemented) {
    const P<IURI> file = makeURIFromString("file:///C:/x.txt");
    // The qualified name bypasses virtual dispatch and runs the interface's own body, which
    // throws. The message must name the method, so that the text leads to what was called.
    EXPECT_THAT([&] { fileSystem->IFileSystem::copyFile(file.get(), file.get(), true, nullptr); },
                throwsError<CMethodNotImplementedError>(HasSubstr("): IFileSystem::copyFile.")));
}

} // namespace
} // namespace tavo::win32
