/*
 * Feeds volume changes to a file system in two ways, by sending WM_DEVICECHANGE to the message
 * window that it makes for its first listener and by calling notifyVolumeChange() directly, and
 * checks which listeners hear of them and in what order. The listeners write into one log, so the
 * order between them shows as well. SendMessageW() to a window of the same thread runs its
 * procedure before it returns, so the log can be read at once, without a message loop. The last
 * test checks the decoding of the broadcast record alone.
 */
#include <windows.h>

#include <dbt.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/Matchers.h"
#include "tests/support/ThreadWindows.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/VolumeBroadcast.h"
#include "win32/system/CMessageWindow.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Bit 0 of the unit mask is A:, so E: is bit 4 and F: bit 5.
constexpr DWORD kDriveE = 1 << 4;
constexpr DWORD kDriveF = 1 << 5;

// What Windows sends when a stick becomes a drive.
DEV_BROADCAST_VOLUME makeVolumeRecord(DWORD units, DWORD type = DBT_DEVTYP_VOLUME) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = type;
    volume.dbcv_unitmask = units;
    return volume;
}

// Writes what it hears into one log that all listeners share.
class CListener : public CObject, public virtual IFileSystemVolumeListener {
public:
    // The log is kept by reference and has to outlive the listener.
    CListener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    void onVolumeMounted(IFileSystem* fileSystem, const IURI* root) override { write("+", fileSystem, root); }
    void onVolumeUnmounted(IFileSystem* fileSystem, const IURI* root) override { write("-", fileSystem, root); }

    // Set after construction. While it is null, an event from a real file system fails the check
    // in write().
    IFileSystem* expected = nullptr;

private:
    void write(const char* event, IFileSystem* fileSystem, const IURI* root) {
        EXPECT_EQ(fileSystem, expected);
        log_.push_back(name_ + event + root->toString().toStdString());
    }

    const std::string name_;
    std::vector<std::string>& log_;
};

// Only this thread's: the other test programs that run meanwhile make message windows of the same class, and the
// system object, once made, keeps two of its own.
std::set<HWND> listMessageWindows() {
    return listThreadWindows(messageWindowClassName);
}

class VolumeNotification : public testing::Test {
protected:
    // The window that the file system makes for its first listener.
    HWND addFirstListener(IFileSystemVolumeListener* listener) {
        // Comparing the windows before and after finds the new one among those that the thread
        // already has.
        const std::set<HWND> before = listMessageWindows();
        fileSystem->addVolumeListener(listener);
        std::vector<HWND> made;
        for (HWND window : listMessageWindows()) {
            if (!before.contains(window))
                made.push_back(window);
        }
        // An ASSERT cannot stand in a function that returns a value, so a failure is noted here
        // and the caller gets null or the first window.
        EXPECT_THAT(made, SizeIs(1));
        return made.empty() ? nullptr : made.front();
    }

    P<CListener> makeListener(const char* name) {
        P<CListener> listener = createObject<CListener>(name, log);
        listener->expected = fileSystem.get();
        return listener;
    }

    const P<CFileSystem> fileSystem = createObject<CFileSystem>();
    std::vector<std::string> log;
};

TEST_F(VolumeNotification, ABroadcastReachesTheListenersNewestFirstDriveByDrive) {
    const P<CListener> first = makeListener("first");
    const P<CListener> second = makeListener("second");
    const HWND window = addFirstListener(first.get());
    ASSERT_TRUE(window);
    const std::set<HWND> windows = listMessageWindows();
    fileSystem->addOwnedVolumeListener(second.get());
    // The second listener makes no second window.
    EXPECT_EQ(listMessageWindows(), windows);

    // Two bits in one message: E: is told to both listeners before F: is, and second, added later,
    // hears of each drive first.
    DEV_BROADCAST_VOLUME volume = makeVolumeRecord(kDriveE | kDriveF);
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume));
    EXPECT_THAT(log, ElementsAre("second+file:///E:/", "first+file:///E:/", "second+file:///F:/", "first+file:///F:/"));
    log.clear();
    volume.dbcv_unitmask = kDriveE;
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&volume));
    EXPECT_THAT(log, ElementsAre("second-file:///E:/", "first-file:///E:/"));
    fileSystem->removeVolumeListener(first.get());
    fileSystem->removeVolumeListener(second.get());
}

TEST_F(VolumeNotification, OtherMessagesAndDevicesTellNothing) {
    const P<CListener> listener = makeListener("listener");
    const HWND window = addFirstListener(listener.get());
    DEV_BROADCAST_VOLUME volume = makeVolumeRecord(kDriveE);
    // The same unit mask in a record of another device type; the type has to be checked before the
    // mask means anything.
    DEV_BROADCAST_VOLUME port = makeVolumeRecord(kDriveE, DBT_DEVTYP_PORT);
    const auto lParam = [](DEV_BROADCAST_VOLUME& record) { return reinterpret_cast<LPARAM>(&record); };
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, lParam(volume));
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEREMOVEPENDING, lParam(volume));
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lParam(port));
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    SendMessageW(window, WM_USER, DBT_DEVICEARRIVAL, lParam(volume));
    EXPECT_THAT(log, IsEmpty());

    // Without listeners the window stays, and is silent.
    fileSystem->removeVolumeListener(listener.get());
    // Removing a listener that is no longer there does nothing.
    fileSystem->removeVolumeListener(listener.get());
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lParam(volume));
    EXPECT_THAT(log, IsEmpty());
    const std::set<HWND> windows = listMessageWindows();
    fileSystem->addVolumeListener(listener.get());
    EXPECT_EQ(listMessageWindows(), windows);
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lParam(volume));
    EXPECT_THAT(log, ElementsAre("listener+file:///E:/"));
    fileSystem->removeVolumeListener(listener.get());
}

TEST_F(VolumeNotification, OnlyAnOwnedListenerIsHeld) {
    struct CMortal : CListener {
        CMortal(std::vector<std::string>& log, int& deaths) : CListener("mortal", log), deaths_(deaths) {}
        ~CMortal() override { ++deaths_; }
        int& deaths_;
    };
    int deaths = 0;
    P<CMortal> owned = createObject<CMortal>(log, deaths);
    owned->expected = fileSystem.get();
    // removeVolumeListener() takes the address, which is needed after the pointer is given up.
    IFileSystemVolumeListener* const ownedAddress = owned.get();
    fileSystem->addOwnedVolumeListener(owned.get());
    // From here the file system's reference is the only one left; the event below still arrives,
    // and the removal ends the listener's life.
    owned = nullptr;
    EXPECT_TRUE(fileSystem->notifyVolumeChange(R"(G:\)", true));
    EXPECT_THAT(log, ElementsAre("mortal+file:///G:/"));
    EXPECT_EQ(deaths, 0);
    fileSystem->removeVolumeListener(ownedAddress);
    EXPECT_EQ(deaths, 1);

    P<CMortal> frail = createObject<CMortal>(log, deaths);
    IFileSystemVolumeListener* const frailAddress = frail.get();
    fileSystem->addVolumeListener(frail.get());
    // addVolumeListener() takes no reference, so the listener dies here while its address is still
    // registered. It has to be removed before the next event, which would go to a dead object.
    frail = nullptr;
    EXPECT_EQ(deaths, 2);
    fileSystem->removeVolumeListener(frailAddress);
}

TEST_F(VolumeNotification, AListenerThatIsRemovedMeanwhileIsNotCalled) {
    const P<CListener> last = makeListener("last");
    struct CRemover : CListener {
        CRemover(std::vector<std::string>& log, CFileSystem& fileSystem, IFileSystemVolumeListener* other)
            : CListener("remover", log), fileSystem_(fileSystem), other_(other) {}
        void onVolumeMounted(IFileSystem* fileSystem, const IURI* root) override {
            CListener::onVolumeMounted(fileSystem, root);
            fileSystem_.removeVolumeListener(other_);
        }
        CFileSystem& fileSystem_;
        IFileSystemVolumeListener* other_;
    };
    const P<CRemover> remover = createObject<CRemover>(log, *fileSystem, last.get());
    remover->expected = fileSystem.get();
    // The newest is called first, so remover runs before last and takes it out while the event is
    // being handed round. The file system must look at its list again before each call; a copy
    // made at the start would still reach last.
    fileSystem->addVolumeListener(last.get());
    fileSystem->addVolumeListener(remover.get());
    EXPECT_TRUE(fileSystem->notifyVolumeChange(R"(E:\)", true));
    EXPECT_THAT(log, ElementsAre("remover+file:///E:/"));
    // An empty or null root names no volume and is answered with false.
    EXPECT_FALSE(fileSystem->notifyVolumeChange("", true));
    EXPECT_FALSE(fileSystem->notifyVolumeChange(nullString, true));
    fileSystem->removeVolumeListener(remover.get());
}

TEST(VolumeBroadcast, OnlyVolumesThatArriveOrLeaveCount) {
    // The low 26 bits are A: to Z:. The upper six have no letter and must add no root.
    DEV_BROADCAST_VOLUME all = makeVolumeRecord(0x03FFFFFF | 0xFC000000);
    const VolumeBroadcast drives = readVolumeBroadcast(DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&all));
    ASSERT_THAT(drives.roots, SizeIs(26));
    EXPECT_EQ(drives.roots.front(), R"(A:\)");
    EXPECT_EQ(drives.roots.back(), R"(Z:\)");
    EXPECT_TRUE(drives.mounted);

    DEV_BROADCAST_VOLUME shortRecord = makeVolumeRecord(kDriveE);
    // The size now covers just the header, so the unit mask does not count as sent, though it is
    // set in memory.
    shortRecord.dbcv_size = sizeof(DEV_BROADCAST_HDR);
    EXPECT_THAT(readVolumeBroadcast(DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&shortRecord)).roots, IsEmpty());
    EXPECT_THAT(readVolumeBroadcast(DBT_DEVICEARRIVAL, 0).roots, IsEmpty());
    DEV_BROADCAST_VOLUME gone = makeVolumeRecord(kDriveE);
    const VolumeBroadcast removal = readVolumeBroadcast(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&gone));
    EXPECT_THAT(removal.roots, ElementsAre(R"(E:\)"));
    EXPECT_FALSE(removal.mounted);
}

} // namespace
} // namespace tavo::win32
