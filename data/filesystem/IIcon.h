#pragma once

#include <cstdint>

#include "core/object/IBase.h"

namespace tavo {

// In pixels.
struct IconSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A loaded icon, as IIconFactory::loadIcon() answers it.
class IIcon : public virtual IBase {
public:
    // All zero when the system cannot tell.
    virtual IconSize getSize() const = 0;
};

} // namespace tavo
