#include "win32/system/CDisplayInformation.h"

#include <cwchar>

namespace tavo::win32 {
namespace {

DEVMODEW makeEmptyMode() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    return mode;
}

// The record may come unterminated.
template <size_t length>
String textOf(const wchar_t (&text)[length]) {
    return String::fromWChar(text, static_cast<int>(wcsnlen(text, length)));
}

} // namespace

CDisplaySetting::CDisplaySetting(const DEVMODEW& mode)
    : width_(static_cast<int32_t>(mode.dmPelsWidth)),
      height_(static_cast<int32_t>(mode.dmPelsHeight)),
      frequency_(static_cast<int32_t>(mode.dmDisplayFrequency)),
      bitsPerPixel_(static_cast<int32_t>(mode.dmBitsPerPel)),
      positionX_(mode.dmPosition.x),
      positionY_(mode.dmPosition.y),
      logPixels_(mode.dmLogPixels) {}

CDisplayInformation::CDisplayInformation(const DISPLAY_DEVICEW& device, DisplayModeQuery query)
    : deviceName_(textOf(device.DeviceString).trim(U' ')), settings_(createEmptyArray()) {
    // The device name is the key of the modes, and must be terminated.
    const String name = textOf(device.DeviceName);
    const std::wstring key = name.toWide();

    DEVMODEW mode = makeEmptyMode();
    for (DWORD number = 0; query(key.c_str(), number, &mode); ++number)
        settings_->add(createObject<CDisplaySetting>(mode).get());

    mode = makeEmptyMode();
    if (!query(key.c_str(), ENUM_CURRENT_SETTINGS, &mode))
        mode = makeEmptyMode();
    currentSetting_ = createObject<CDisplaySetting>(mode);
}

P<CDisplayInformation> makeDisplayInformation(const DISPLAY_DEVICEW& device) {
    return createObject<CDisplayInformation>(device);
}

P<IArray> listDisplayAdapters() {
    P<IArray> adapters = createEmptyArray();
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &device, EDD_GET_DEVICE_INTERFACE_NAME); ++index)
        if (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)
            adapters->add(makeDisplayInformation(device).get());
    return adapters;
}

} // namespace tavo::win32
