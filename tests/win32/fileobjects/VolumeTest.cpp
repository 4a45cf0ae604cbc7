/*
 * Checks how volumes are named, where they are mounted and which drive an item belongs to. Some
 * tests ask the real C: drive. Others pass a VolumeFunctions table, where an empty table stands
 * for a system without volume names and a failing entry for a root that has none, so the fallbacks
 * from volume name to root path run on one machine. The rules that need only text or a given list
 * of drives are checked with tables of cases.
 */
#include <windows.h>

#include <filesystem>

#include "core/object/Cast.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/CFileSystemVolume.h"
#include "win32/files/VolumeIDs.h"

// The test prefix has the drives C: and W:, and no Q:.
namespace tavo::win32 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

std::vector<std::string> readURIs(const P<IConstEnum>& uris) {
    std::vector<std::string> texts;
    while (uris->hasMoreElements())
        texts.push_back(cast<IURI>(uris->nextConstElement().get())->toString().toStdString());
    return texts;
}

// Takes the place of the Windows function of the same signature and fails as it does for a path
// that is not there, with the last error set for the caller to read.
BOOL WINAPI nameNoVolume(LPCWSTR, LPWSTR, DWORD) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
}

P<IWin32FileSystemVolume> makeVolume(const String& idOrRoot, const VolumeFunctions& functions) {
    return createObject<CFileSystemVolume>(idOrRoot, functions);
}

TEST(FileSystemVolume, ItsIDIsTheVolumeNameOrElseItsRoot) {
    const CVolumeManager volumes;
    const String volumeName = volumes.getVolumeNameForMountPoint(R"(C:\)");
    ASSERT_FALSE(volumeName.isNull());
    // Prefix, final separator and kind of slash do not matter: four spellings, one ID.
    for (const char* idOrRoot : {"osfs:C:", R"(osfs:C:\)", "osfs:C:/", R"(C:\)"})
        EXPECT_EQ(makeFileSystemVolume(idOrRoot)->getID(), "osfs:" + volumeName) << idOrRoot;

    for (const char* idOrRoot : {"osfs:C:", R"(C:\)"})
        EXPECT_EQ(makeVolume(idOrRoot, VolumeFunctions{})->getID(), R"(osfs:C:\)") << idOrRoot;
    // A root that is no mount point, but exists, is its own name.
    const ScratchFolder folder;
    const String path = String::fromWide(folder.path("").native()) + "\\";
    EXPECT_EQ(makeFileSystemVolume(path)->getID(), "osfs:" + path);
    // Windows, unlike Wine, names the folder that is not there.
    VolumeFunctions unnamed;
    // With the name refused, an existing folder falls back to its path, while a missing one
    // throws. The failure of the name alone does not tell them apart, so the folder itself has to
    // be looked at.
    unnamed.getVolumeNameForVolumeMountPoint = &nameNoVolume;
    EXPECT_EQ(makeVolume(path, unnamed)->getID(), "osfs:" + path);
    EXPECT_THROW(makeVolume(path + "missing\\", unnamed)->getID(), CFileNotFoundError);
}

TEST(FileSystemVolume, ItIsMountedWhereItsDriveIs) {
    EXPECT_THAT(readURIs(makeFileSystemVolume(R"(C:\)")->getMountPoints()), ElementsAre("file:///C:/"));
    // Without volume names, the drive that is the root.
    EXPECT_THAT(readURIs(makeVolume(R"(C:\)", VolumeFunctions{})->getMountPoints()), ElementsAre("file:///C:/"));
    EXPECT_THAT(readURIs(makeVolume(R"(Q:\)", VolumeFunctions{})->getMountPoints()), IsEmpty());

    const String volume = R"(\\?\Volume{1}\)";
    // D: and F: share a volume name, and E: has none. Asked with D: as the root, the name finds
    // both; with no name, the root itself is matched, which gives E: alone.
    const DriveVolume drives[] = {
        {R"(C:\)", R"(\\?\Volume{0}\)"}, {R"(D:\)", volume}, {R"(E:\)", nullString}, {R"(F:\)", volume}};
    EXPECT_THAT(selectDrivesOfVolume(volume, R"(D:\)", drives), ElementsAre(R"(D:\)", R"(F:\)"));
    EXPECT_THAT(selectDrivesOfVolume(nullString, R"(E:\)", drives), ElementsAre(R"(E:\)"));
    // Names are compared in their case.
    EXPECT_THAT(selectDrivesOfVolume(R"(\\?\VOLUME{1}\)", R"(G:\)", drives), IsEmpty());
}

TEST(FileSystemVolume, ItAnswersForItsRoot) {
    const P<IWin32FileSystemVolume> volume = cast<IWin32FileSystemVolume>(makeFileSystemVolume(R"(C:\)").get());
    ASSERT_TRUE(volume);
    EXPECT_NO_THROW(volume->getLabel());
    EXPECT_GT(volume->getFreeSpace(), 0);
    EXPECT_GT(volume->getFreeSpaceForCaller(), 0);
    // Wine lists no devices.
    EXPECT_EQ(volume->getLocationInfo(), "");
    EXPECT_THROW(makeFileSystemVolume(R"(Q:\)")->getLabel(), CError);
}

TEST(FileSystemVolume, TheDriveOfAnItemIsFoundByClimbing) {
    // A file URI without a drive, such as the bare root or a share, gives null; URIs without the
    // file scheme throw, below.
    const std::pair<const char*, String> cases[] = {
        {"file:///C:/a/b/c.txt", R"(C:\)"},    {"file:///C:/", R"(C:\)"},
        {"file:///W:/a/", R"(W:\)"},           {"file:///", nullString},
        {"file://server/share/x", nullString},
    };
    for (const auto& [uri, drive] : cases)
        EXPECT_EQ(findDrivePath(makeURIFromString(uri).get()), drive) << uri;
    for (const char* other : {"http://host/x", "relative/x.txt", ""})
        EXPECT_THROW(findDrivePath(makeURIFromString(other).get()), CURITypeNotSupportedError) << other;
}

TEST(FileSystemVolume, TheDriveOperationsAnswerForTheItemsDrive) {
    // The volume is C:, but these operations answer for the URI they are given.
    const P<IWin32FileSystemVolume> volume = makeVolume(R"(C:\)", VolumeFunctions::lookUp());
    const P<IURI> onC = makeURIFromString("file:///C:/windows/x.dll");
    const P<IURI> relative = makeURIFromString("x.txt");
    const P<IURI> remote = makeURIFromString("file://server/share/x");
    const P<IURI> web = makeURIFromString("http://host/x");
    EXPECT_EQ(volume->getDriveType(onC.get()), uint32_t{DRIVE_FIXED});
    EXPECT_EQ(volume->getDriveType(relative.get()), 0u);
    EXPECT_EQ(volume->getDriveType(web.get()), 0u);
    EXPECT_TRUE(volume->isRemote(remote.get()));
    // Its drive type is 0 and it counts as remote all the same.
    EXPECT_TRUE(volume->isRemote(web.get()));
    EXPECT_FALSE(volume->isRemote(onC.get()));
    EXPECT_FALSE(volume->isCDROM(onC.get()));
    EXPECT_FALSE(volume->isRemovable(relative.get()));
    // A file URI without a drive has no serial number, where a relative one is refused.
    EXPECT_TRUE(volume->getSerialNumber(makeURIFromString("file:///").get()).isNull());
    EXPECT_THROW(volume->getSerialNumber(relative.get()), CURITypeNotSupportedError);
}

TEST(FileSystemVolume, AVolumeRootFromThePathAlone) {
    // Works on the text alone: two leading backslashes keep server and share, a drive letter keeps
    // the drive, and the result ends in a backslash.
    const std::pair<String, String> cases[] = {
        {R"(\\server\share\dir\x)", R"(\\server\share\)"},
        {R"(\\server\share)", R"(\\server\share\)"},
        {R"(\\server)", R"(\\server\)"},
        {R"(C:\a\b)", R"(C:\)"},
        {"C:", R"(C:\)"},
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(deriveVolumeRoot(path), root) << path.toStdString();
    for (const char* path : {"", "a", R"(a\b)", "/C:"})
        EXPECT_THROW(deriveVolumeRoot(path), CURITypeNotSupportedError) << path;
}

TEST(FileSystemVolume, TheFileSystemFindsTheVolumeOfAnItem) {
    const P<CFileSystem> fileSystem = createObject<CFileSystem>();
    const ScratchFolder folder;
    const P<IURI> file = folder.write("x.txt", "x");
    // root_name() gives a drive without its separator, such as C:, so a backslash is added below.
    // The comparison holds when the scratch folder lies on the drive of the current directory.
    const String drive = String::fromWide(std::filesystem::current_path().root_name().native());
    EXPECT_EQ(fileSystem->getVolume(file.get())->getID(), makeFileSystemVolume(drive + "\\")->getID());
    EXPECT_GT(fileSystem->getFreeSpace(file.get()), 0);
    EXPECT_EQ(fileSystem->getVolumeByID("osfs:C:")->getID(), makeFileSystemVolume(R"(C:\)")->getID());
    // The osfs: prefix is compared in its case, so upper case is no volume ID.
    EXPECT_THAT([&] { fileSystem->getVolumeByID(R"(OSFS:C:\)"); },
                throwsError<CInvalidVolumeIDError>(StartsWith(R"(Invalid volume id: OSFS:C:\)")));
    EXPECT_THROW(fileSystem->getVolume(makeURIFromString("registry:/HKEY_USERS/").get()), CURITypeNotSupportedError);
}

} // namespace
} // namespace tavo::win32
