#pragma once

#include <cstdint>

#include "core/text/String.h"
#include "data/collections/IArray.h"

namespace tavo {

// One mode of a display device. Immutable; any thread may read it.
class IDisplaySetting : public virtual IBase {
public:
    // Pixels.
    virtual int32_t getWidth() const = 0;
    virtual int32_t getHeight() const = 0;
    // Hertz; 0 or 1 stands for the hardware's default.
    virtual int32_t getFrequency() const = 0;
    virtual int32_t getBitsPerPixel() const = 0;
    // Of the device's top left corner on the desktop, in pixels.
    virtual int32_t getPositionX() const = 0;
    virtual int32_t getPositionY() const = 0;
    // Pixels per logical inch.
    virtual int32_t getLogPixels() const = 0;
};

// A display device that is part of the desktop, as it was when the object was made. Immutable; any thread may read it.
class IDisplayInformation : public virtual IBase {
public:
    // The adapter's description, such as the name of its graphics card.
    virtual String getDeviceName() const = 0;
    // Never null: all zero when the device does not tell.
    virtual P<IDisplaySetting> getCurrentSetting() const = 0;
    // The object's own array of IDisplaySetting, every mode the device offers, in its order. Do not change it.
    virtual P<IArray> getSettings() const = 0;
};

} // namespace tavo
