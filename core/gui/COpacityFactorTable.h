#pragma once

#include <cstdint>
#include <vector>

#include "core/object/CObject.h"

namespace tavo::gui {

// Opacity factors for blending with 8-bit opacity: (v * at(a)) >> 16 scales a value v of up to 16 bits by a / 255. It
// keeps v whole at a = 255 and makes it 0 at a = 0, and the product fits in 32 bits unsigned. Nothing changes it after
// construction, so any thread may read it.
class COpacityFactorTable : public CObject {
public:
    static constexpr int kSize = 256;

    COpacityFactorTable();

    // a from 0 to 255: a / 255 in 16.16 fixed point, rounded down and raised by one.
    int32_t at(int opacity) const { return factors_[static_cast<size_t>(opacity)]; }
    const int32_t* getFactors() const { return factors_.data(); }

private:
    std::vector<int32_t> factors_;
};

// The one table of the module.
extern const COpacityFactorTable opacityFactorTable;

} // namespace tavo::gui
