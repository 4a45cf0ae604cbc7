#include <windows.h>

#include "data/filesystem/IFileTypesManager.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/files/CFileSystemFileObject.h"
#include "win32/files/FileFindData.h"
#include "win32/system/FileTime.h"

namespace tavo::win32 {
namespace {

using testing::HasSubstr;

constexpr Time kSecond = 1000000;

WIN32_FILE_ATTRIBUTE_DATA readAttributes(const ScratchFolder& folder, std::string_view name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_TRUE(GetFileAttributesExW(folder.path(name).c_str(), GetFileExInfoStandard, &data));
    return data;
}

TEST(FileFindData, TheFlagsOfAFileObjectAreWindowsAttributesCrosswise) {
    const std::tuple<DWORD, int32_t, DWORD> cases[] = {
        // attributes, their flags, the attributes with flags 1 (hidden)
        {0, 0, FILE_ATTRIBUTE_HIDDEN},
        {FILE_ATTRIBUTE_READONLY, kFileReadOnly, FILE_ATTRIBUTE_HIDDEN},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, kFileHidden | kFileReadOnly, FILE_ATTRIBUTE_HIDDEN},
        {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY, 0,
         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
        {FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY, kFileReadOnly, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN},
    };
    for (const auto& [attributes, flags, hidden] : cases) {
        EXPECT_EQ(flagsOf(attributes), flags) << attributes;
        EXPECT_EQ(withFlags(attributes, kFileHidden), hidden) << attributes;
        EXPECT_EQ(withFlags(attributes, flags), attributes) << attributes;
    }
}

TEST(FileFindData, SizesUseTheHighWordAndTimesCountMicrosecondsSince1900) {
    WIN32_FIND_DATAW findData{};
    findData.nFileSizeHigh = 1;
    findData.nFileSizeLow = 0x40000000;
    EXPECT_EQ(sizeOf(findData), 5368709120);
    findData.nFileSizeHigh = 0xFFFFFFFF;
    findData.nFileSizeLow = 0xFFFFFFFF;
    EXPECT_EQ(sizeOf(findData), -1);

    // 2000-01-01 00:00 UTC is 3155673600 s after 1900-01-01, and 125911584000000000 units of 100 ns after 1601.
    const uint64_t units = 125911584000000000 + 7;
    const FILETIME fileTime = {static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
    EXPECT_EQ(timeOf(fileTime), 3155673600 * kSecond);
    EXPECT_EQ(timeOf(FILETIME{}), 0);
}

TEST(FileFindData, ANameFillsItsRecordWithoutItsZero) {
    WIN32_FIND_DATAW findData{};
    std::fill(std::begin(findData.cFileName), std::end(findData.cFileName), L'x');
    EXPECT_EQ(nameOf(findData).getLength(), MAX_PATH);
}

TEST(FileObject, AFileIsDescribedAsWindowsListsIt) {
    const ScratchFolder folder;
    const P<IURI> uri = folder.write("a b#%.txt", "12345");
    const P<IFileObject> file = makeFileSystemFileObject(uri.get());
    const WIN32_FILE_ATTRIBUTE_DATA data = readAttributes(folder, "a b#%.txt");

    EXPECT_EQ(file->getKind(), FileKind::File);
    EXPECT_TRUE(file->isFile());
    EXPECT_FALSE(file->isFolder() || file->hasSubFolders() || file->isFileSystemAncestor());
    EXPECT_EQ(file->getName(), "a b#%.txt");
    EXPECT_EQ(file->getSize(), 5);
    EXPECT_EQ(file->getLastWriteTime(), fileTimeToMicroseconds(&data.ftLastWriteTime));
    EXPECT_EQ(file->getLastAccessTime(), fileTimeToMicroseconds(&data.ftLastAccessTime));
    EXPECT_EQ(file->getAttributes(), 0);
    EXPECT_EQ(file->getURI()->toString(), uri->toString());
}

TEST(FileObject, AFolderURIDescribesTheFolder) {
    const ScratchFolder folder;
    folder.write("é/日本/x", "");
    for (const char* name : {"é/日本/", "é/日本"}) {
        const P<IFileObject> object = makeFileSystemFileObject(folder.uri(name).get());
        EXPECT_EQ(object->getKind(), FileKind::Folder) << name;
        EXPECT_TRUE(object->hasSubFolders() && object->isFileSystemAncestor()) << name;
        EXPECT_EQ(object->getName(), String::fromUTF8("日本")) << name;
    }
}

TEST(FileObject, AMissingItemThrowsWithItsURI) {
    const ScratchFolder folder;
    for (const char* name : {"missing.txt", "missing/", "missing/x.txt"}) {
        const P<IURI> uri = folder.uri(name);
        try {
            makeFileSystemFileObject(uri.get());
            ADD_FAILURE() << name;
        } catch (const CFileNotFoundError& error) {
            EXPECT_EQ(error.getURI()->toString(), uri->toString()) << name;
        }
    }
}

TEST(FileObject, TheRootOfADriveIsAFolderNamedByItsLabel) {
    const String drive = String::fromWide(std::filesystem::current_path().root_name().native());
    const P<IFileObject> root = makeFileSystemFileObject(uriFromPath(drive + "\\").get());
    EXPECT_EQ(root->getKind(), FileKind::Folder);
    EXPECT_THAT(root->getName().toStdString(), HasSubstr(drive.toStdString()));
    // Windows opens the volume, but gives it no size: not the 4294967295 of the failed call.
    EXPECT_EQ(root->getSize(), 0);

    EXPECT_EQ(nameDriveRoot("C:", "System"), "System (C:)");
    EXPECT_EQ(nameDriveRoot("C:", ""), "C:");
    EXPECT_THROW(makeFileSystemFileObject(makeURIFromString("file:///Q:/").get()), CFileNotFoundError);
}

TEST(FileObject, AttributesChangeOnTheDiskAndInTheObject) {
    const ScratchFolder folder;
    const P<IURI> uri = folder.write("x.txt", "x");
    ASSERT_TRUE(SetFileAttributesW(folder.path("x.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    const P<IFileObject> file = makeFileSystemFileObject(uri.get());
    EXPECT_EQ(file->getAttributes(), kFileReadOnly);

    file->setAttributes(kFileHidden);
    EXPECT_EQ(file->getAttributes(), kFileHidden);
    EXPECT_EQ(readAttributes(folder, "x.txt").dwFileAttributes, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);

    file->setAttributes(kFileHidden | kFileReadOnly);
    EXPECT_EQ(makeFileSystemFileObject(uri.get())->getAttributes(), kFileHidden | kFileReadOnly);

    EXPECT_EQ(CFileSystemFileObject::setFileAttributes(uri.get(), 0), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_THAT([&] { CFileSystemFileObject::setFileAttributes(folder.uri("gone").get(), 0); },
                throwsError<CFileNotFoundError>(HasSubstr("The file was not found.")));
}

TEST(FileObject, TheCreationTimeIsWrittenAloneAlsoForAFolder) {
    const ScratchFolder folder;
    folder.write("d/x.txt", "x");
    for (const char* name : {"d/x.txt", "d/"}) {
        const P<IFileObject> object = makeFileSystemFileObject(folder.uri(name).get());
        const Time lastWrite = object->getLastWriteTime();
        const Time creation = object->getLastWriteTime() - 3600 * kSecond;
        object->setCreationTime(creation);
        EXPECT_EQ(object->getCreationTime(), creation) << name;
        const P<IFileObject> again = makeFileSystemFileObject(folder.uri(name).get());
        EXPECT_EQ(again->getLastWriteTime(), lastWrite) << name;
    }
    EXPECT_THROW(CFileSystemFileObject::setFileCreationTime(folder.uri("gone").get(), 0), CFileNotFoundError);
}

TEST(FileObject, ItsTypeNameIsThatOfItsExtension) {
    const ScratchFolder folder;
    // One of the types that Wine knows.
    const P<IURI> uri = folder.write("x.ini", "x");
    const P<IFileType> type = getFileTypesManager()->getFileTypeForExtension(".ini");
    ASSERT_TRUE(type);
    EXPECT_EQ(makeFileSystemFileObject(uri.get())->getTypeName(), type->getName());
}

} // namespace
} // namespace tavo::win32
