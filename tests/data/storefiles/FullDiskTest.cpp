#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/error/Win32Error.h"
#include "data/uri/IPathes.h"
#include "tests/data/storefiles/StoreKinds.h"
#include "tests/support/Matchers.h"
#include "tests/support/UnixTools.h"

namespace tavo {
namespace {

using testing::ElementsAre;

constexpr int64_t kDriveBytes = 128 * 1024;

// V:, a drive of the test's own on a small file system that it fills up. The mount reaches no further than the
// namespace that scripts/with-wine gives the tests, whose Wine server, which opens their files, shares it.
class SmallDrive {
public:
    SmallDrive() {
        runUnix(scratch_, R"([ "${ZEL2_PRIVATE_MOUNTS:-}" = 1 ] || { echo "no mount namespace of the tests' own" >&2; )"
                          R"(exit 1; }; mkdir disk && mount -t tmpfs -o size=)" +
                              std::to_string(kDriveBytes) +
                              R"( zel2-small-drive disk && ln -sfn "$PWD/disk" "$ZEL2_TEST_PREFIX/dosdevices/v:")");
    }
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;
    // Links beside the drive too, at which the scratch folder's own removal would not end under Wine.
    ~SmallDrive() {
        tryUnix(scratch_, R"(rm -f "$ZEL2_TEST_PREFIX/dosdevices/v:"; umount disk; rmdir disk; rm -f -- *)");
    }

    static P<IURI> uri(const char* name) { return uriFromPath("V:\\" + String::fromUTF8(name)); }

    // Takes up all the room that is left.
    void fill() const { runUnix(scratch_, "head -c 10000000 /dev/zero >disk/filler 2>/dev/null; [ -s disk/filler ]"); }
    void empty() const { runUnix(scratch_, "rm disk/filler"); }
    // Where the drive is mounted, as disk/, with room of its own.
    const ScratchFolder& folder() const { return scratch_; }

    static std::vector<std::string> list() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(L"V:\\"))
            names.push_back(String::fromWide(entry.path().filename().native()).toStdString());
        std::ranges::sort(names);
        return names;
    }

private:
    const ScratchFolder scratch_;
};

// Changing a value to one that the drive has no room for fails as a full disk.
void expectFullDisk(IValueStore& store, const String& changed) {
    try {
        store.setString("changed", changed);
        store.flush();
        ADD_FAILURE() << "the drive had room";
    } catch (const CError& error) {
        EXPECT_EQ(error.getDescription(), win32::getSystemErrorText(ERROR_DISK_FULL));
    }
}

TEST(FullDisk, AStoreWhoseWriteFailsOpensWithEveryValueItHad) {
    const SmallDrive drive;
    ULARGE_INTEGER total = {};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"V:\\", nullptr, &total, nullptr));
    ASSERT_LE(total.QuadPart, static_cast<ULONGLONG>(kDriveBytes)) << "V: is not on the small file system";
    const String large = String::fromUTF8(std::string(20000, 'x'));
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.file);
        const auto store = kind.open(SmallDrive::uri(kind.file));
        fillStore(*store);
        drive.fill();
        expectFullDisk(*store, large);
        EXPECT_THAT(SmallDrive::list(), ElementsAre("filler", kind.file));
        expectFileFilled(kind, SmallDrive::uri(kind.file), "changed");

        drive.empty();
        store->flush();
        EXPECT_EQ(kind.open(SmallDrive::uri(kind.file))->getString("changed", ""), large);
        EXPECT_THAT(SmallDrive::list(), ElementsAre(kind.file));
        std::filesystem::remove(std::filesystem::path(L"V:\\") / kind.file);
    }
}

// The store's file is disk/F, on the small drive, which the store reaches through a second name, other-F.
struct SecondName {
    const char* what;
    const char* command;
    // Of the second name: on the drive, or in the folder above it, which has room.
    bool onTheDrive;
};

const SecondName kSecondNames[] = {
    // Its new text finds no room beside it.
    {"a second name of the file", "ln disk/F disk/other-F", true},
    // Its new text finds room beside the link, but not in the file.
    {"a link from a folder with room", "ln -s disk/F other-F", false},
};

TEST(FullDisk, EveryNameOfAFileThatIsWrittenInPlaceKeepsItsSettings) {
    const SmallDrive drive;
    const String large = String::fromUTF8(std::string(20000, 'x'));
    for (const StoreKind& kind : kStoreKinds) {
        for (const SecondName& second : kSecondNames) {
            SCOPED_TRACE(std::string(kind.file) + ", " + second.what);
            fillStore(*kind.open(SmallDrive::uri(kind.file)));
            std::string command = second.command;
            for (size_t at; (at = command.find('F')) != command.npos;)
                command.replace(at, 1, kind.file);
            runUnix(drive.folder(), command);
            const std::string otherName = "other-" + std::string(kind.file);
            const P<IURI> other =
                second.onTheDrive ? SmallDrive::uri(otherName.c_str()) : drive.folder().uri(otherName);

            const auto store = kind.open(other);
            drive.fill();
            expectFullDisk(*store, large);
            for (const P<IURI>& name : {SmallDrive::uri(kind.file), other})
                expectFileFilled(kind, name, "changed");
            using Names = std::vector<std::string>;
            const Names onTheDrive =
                second.onTheDrive ? Names{"filler", otherName, kind.file} : Names{"filler", kind.file};
            const Names above = second.onTheDrive ? Names{"disk"} : Names{"disk", otherName};
            EXPECT_EQ(SmallDrive::list(), onTheDrive);
            EXPECT_EQ(listFolder(drive.folder()), above);

            drive.empty();
            store->flush();
            for (const P<IURI>& name : {SmallDrive::uri(kind.file), other})
                EXPECT_EQ(kind.open(name)->getString("changed", ""), large);
            runUnix(drive.folder(), "rm -f disk/* other-*");
        }
    }
}

} // namespace
} // namespace tavo
