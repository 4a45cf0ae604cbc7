#include <windows.h>

#include "tests/support/Matchers.h"
#include "tests/win32/system/Messages.h"
#include "win32/system/CSystem.h"

namespace tavo::win32 {
namespace {

constexpr const wchar_t* kGuestFile = L"test_system_guest.dll";

int guestTicks = 0;
int hostTicks = 0;

bool findClass(HMODULE module, WNDCLASSEXW& found) {
    found = {};
    found.cbSize = sizeof found;
    return GetClassInfoExW(module, messageWindowClassName, &found);
}

P<CSystem> makeHostSystem() {
    auto system = createObject<CSystem>();
    system->addOwnedWorker(createObject<CTestWorker>(0, [] { ++hostTicks; }).get());
    return system;
}

// Host and library each register the window class under their own handle, whichever comes first, so the host's
// windows never use a procedure that the unloading takes away.
TEST(Unload, ALibraryThatMadeItsSystemObjectGoesAndComesAgainWhileTheHostDispatches) {
    for (const bool hostFirst : {true, false, true}) {
        P<CSystem> host = hostFirst ? makeHostSystem() : nullptr;
        const HMODULE guest = LoadLibraryW(kGuestFile);
        ASSERT_TRUE(guest);
        const auto start =
            reinterpret_cast<void (*)(void (*)())>(reinterpret_cast<void*>(GetProcAddress(guest, "startGuestSystem")));
        guestTicks = hostTicks = 0;
        start([] { ++guestTicks; });
        if (!hostFirst)
            host = makeHostSystem();
        ASSERT_TRUE(pumpUntil([] { return guestTicks >= 2 && hostTicks >= 2; }));

        WNDCLASSEXW theirs, ours;
        EXPECT_TRUE(findClass(guest, theirs) && findClass(GetModuleHandleW(nullptr), ours) &&
                    theirs.lpfnWndProc != ours.lpfnWndProc);

        // A tick of the host's falls due while the library goes, as on a busy machine, and the library's timer peeks
        // at the queue as it stops.
        Sleep(150);
        ASSERT_TRUE(FreeLibrary(guest));
        EXPECT_FALSE(GetModuleHandleW(kGuestFile));
        EXPECT_FALSE(findClass(guest, theirs));
        hostTicks = 0;
        EXPECT_TRUE(pumpUntil([] { return hostTicks >= 3; }));
    }
}

} // namespace
} // namespace tavo::win32
