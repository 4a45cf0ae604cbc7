#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "core/object/Cast.h"
#include "data/system/ISystem.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "win32/system/CDisplayInformation.h"

namespace tavo::win32 {
namespace {

struct Mode {
    DWORD width;
    DWORD height;
    DWORD frequency;
    DWORD bitsPerPixel;
    LONG x;
    LONG y;
    WORD logPixels;
};

// The modes of the one device named "\\.\DISPLAY2"; the current one is the last, and a device that has no current mode
// is named "\\.\DISPLAY3".
const Mode kModes[] = {
    {640, 480, 60, 16, 0, 0, 96},
    {1920, 1080, 60, 32, 0, 0, 96},
    {2560, 1440, 144, 32, -2560, 120, 120},
};

std::vector<std::wstring> queried;

BOOL WINAPI listModes(const wchar_t* device, DWORD number, DEVMODEW* mode) {
    queried.emplace_back(device);
    if (mode->dmSize != sizeof(DEVMODEW))
        return FALSE;
    const bool current = number == ENUM_CURRENT_SETTINGS;
    if (current && std::wstring(device) == LR"(\\.\DISPLAY3)")
        return FALSE;
    const size_t index = current ? std::size(kModes) - 1 : number;
    if (index >= std::size(kModes))
        return FALSE;
    const Mode& m = kModes[index];
    mode->dmPelsWidth = m.width;
    mode->dmPelsHeight = m.height;
    mode->dmDisplayFrequency = m.frequency;
    mode->dmBitsPerPel = m.bitsPerPixel;
    mode->dmPosition = {m.x, m.y};
    mode->dmLogPixels = m.logPixels;
    return TRUE;
}

BOOL WINAPI listCurrentModeOnly(const wchar_t* device, DWORD number, DEVMODEW* mode) {
    return number == ENUM_CURRENT_SETTINGS ? listModes(device, number, mode) : FALSE;
}

DISPLAY_DEVICEW makeDevice(const wchar_t* name, const wchar_t* description) {
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    std::wcsncpy(device.DeviceName, name, std::size(device.DeviceName));
    std::wcsncpy(device.DeviceString, description, std::size(device.DeviceString));
    return device;
}

std::vector<int32_t> valuesOf(const IDisplaySetting& setting) {
    return {setting.getWidth(),     setting.getHeight(),    setting.getFrequency(), setting.getBitsPerPixel(),
            setting.getPositionX(), setting.getPositionY(), setting.getLogPixels()};
}

TEST(DisplayInformation, ListsTheModesOfItsDeviceAndTheCurrentOne) {
    queried.clear();
    const CDisplayInformation display(makeDevice(LR"(\\.\DISPLAY2)", L"  Graphics  Card 7  "), listModes);
    EXPECT_EQ(display.getDeviceName(), "Graphics  Card 7");

    const P<IArray> settings = display.getSettings();
    ASSERT_EQ(settings->getCount(), 3);
    EXPECT_EQ(display.getSettings(), settings);
    for (int i = 0; i < 3; ++i) {
        const Mode& m = kModes[i];
        EXPECT_EQ(valuesOf(*castOrThrow<IDisplaySetting>(settings->getAt(i))),
                  (std::vector<int32_t>{int32_t(m.width), int32_t(m.height), int32_t(m.frequency),
                                        int32_t(m.bitsPerPixel), m.x, m.y, m.logPixels}));
    }
    EXPECT_EQ(valuesOf(*display.getCurrentSetting()), (std::vector<int32_t>{2560, 1440, 144, 32, -2560, 120, 120}));
    EXPECT_THAT(queried, testing::Each(std::wstring(LR"(\\.\DISPLAY2)")));
}

TEST(DisplayInformation, ADeviceWithoutModesHasACurrentSettingOfZeros) {
    const CDisplayInformation display(makeDevice(LR"(\\.\DISPLAY3)", L"Plain"), listCurrentModeOnly);
    EXPECT_EQ(display.getDeviceName(), "Plain");
    EXPECT_EQ(display.getSettings()->getCount(), 0);
    ASSERT_TRUE(display.getCurrentSetting());
    EXPECT_EQ(valuesOf(*display.getCurrentSetting()), std::vector<int32_t>(7, 0));
}

TEST(DisplayInformation, FieldsThatFillTheirRecordAreRead) {
    DISPLAY_DEVICEW device{};
    std::wmemset(device.DeviceName, L'N', std::size(device.DeviceName));
    std::wmemset(device.DeviceString, L'S', std::size(device.DeviceString));
    queried.clear();
    const CDisplayInformation display(device, listModes);
    EXPECT_EQ(display.getDeviceName(), String::fromWide(std::wstring(std::size(device.DeviceString), L'S')));
    ASSERT_FALSE(queried.empty());
    EXPECT_EQ(queried.front(), std::wstring(std::size(device.DeviceName), L'N'));
}

// Stands for EnumDisplayDevicesW over three devices, of which the second is not part of the desktop.
std::vector<DWORD> devicesAsked;

BOOL WINAPI listDevices(const wchar_t* adapter, DWORD index, DISPLAY_DEVICEW* device, DWORD flags) {
    devicesAsked.push_back(flags);
    const struct {
        const wchar_t* name;
        DWORD state;
    } devices[] = {
        {L"First", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE},
        {L"Mirror", DISPLAY_DEVICE_MIRRORING_DRIVER},
        {L"Third", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP},
    };
    if (adapter || device->cb != sizeof *device || index >= std::size(devices))
        return FALSE;
    *device = makeDevice((LR"(\.\TESTDISPLAY)" + std::to_wstring(index)).c_str(), devices[index].name);
    device->StateFlags = devices[index].state;
    return TRUE;
}

TEST(DisplayInformation, TheSystemListsOnlyTheDevicesOfTheDesktopInTheirOrder) {
    devicesAsked.clear();
    const ImportHook hook(L"test_win32_information.exe", "EnumDisplayDevicesW", listDevices);
    const P<IArray> adapters = getSystem()->getDisplayAdapters();
    std::vector<std::string> names;
    names.reserve(adapters->getCount());
    for (int i = 0; i < adapters->getCount(); ++i)
        names.push_back(castOrThrow<IDisplayInformation>(adapters->getAt(i))->getDeviceName().toStdString());
    EXPECT_THAT(names, testing::ElementsAre("First", "Third"));
    EXPECT_THAT(devicesAsked, testing::ElementsAre(EDD_GET_DEVICE_INTERFACE_NAME, EDD_GET_DEVICE_INTERFACE_NAME,
                                                   EDD_GET_DEVICE_INTERFACE_NAME, EDD_GET_DEVICE_INTERFACE_NAME));
}

TEST(DisplayInformation, TheSystemListsTheDevicesOfTheDesktop) {
    const P<IArray> adapters = getSystem()->getDisplayAdapters();
    for (int i = 0; i < adapters->getCount(); ++i) {
        const auto* display = castOrThrow<IDisplayInformation>(adapters->getAt(i));
        ASSERT_TRUE(display);
        ASSERT_TRUE(display->getCurrentSetting());
        EXPECT_FALSE(display->getDeviceName().isNull());
        for (int j = 0; j < display->getSettings()->getCount(); ++j)
            EXPECT_TRUE(cast<IDisplaySetting>(display->getSettings()->getAt(j)));
    }
    std::printf("%d display adapters\n", adapters->getCount());
}

} // namespace
} // namespace tavo::win32
