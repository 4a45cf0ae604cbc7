#pragma once

#include <windows.h>

#include "core/object/CObject.h"
#include "data/system/IDisplayInformation.h"

namespace tavo::win32 {

// One display mode, copied from the record that EnumDisplaySettingsW fills.
class CDisplaySetting : public CObject, public virtual IDisplaySetting {
public:
    explicit CDisplaySetting(const DEVMODEW& mode);

    int32_t getWidth() const override { return width_; }
    int32_t getHeight() const override { return height_; }
    int32_t getFrequency() const override { return frequency_; }
    int32_t getBitsPerPixel() const override { return bitsPerPixel_; }
    int32_t getPositionX() const override { return positionX_; }
    int32_t getPositionY() const override { return positionY_; }
    int32_t getLogPixels() const override { return logPixels_; }

private:
    const int32_t width_;
    const int32_t height_;
    const int32_t frequency_;
    const int32_t bitsPerPixel_;
    const int32_t positionX_;
    const int32_t positionY_;
    const int32_t logPixels_;
};

// The signature of EnumDisplaySettingsW, which a test may replace.
using DisplayModeQuery = BOOL(WINAPI*)(const wchar_t* deviceName, DWORD modeNumber, DEVMODEW* mode);

// A display device, with its modes as `query` lists them when the object is made.
class CDisplayInformation : public CObject, public virtual IDisplayInformation {
public:
    // `device` as EnumDisplayDevicesW fills it.
    explicit CDisplayInformation(const DISPLAY_DEVICEW& device, DisplayModeQuery query = EnumDisplaySettingsW);

    String getDeviceName() const override { return deviceName_; }
    P<IDisplaySetting> getCurrentSetting() const override { return currentSetting_; }
    P<IArray> getSettings() const override { return settings_; }

private:
    String deviceName_;
    P<IDisplaySetting> currentSetting_;
    P<IArray> settings_;
};

P<CDisplayInformation> makeDisplayInformation(const DISPLAY_DEVICEW& device);

// A description of each device that is attached to the desktop, in the order of EnumDisplayDevicesW.
P<IArray> listDisplayAdapters();

} // namespace tavo::win32
