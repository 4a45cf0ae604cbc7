#include "core/gui/COpacityFactorTable.h"

namespace tavo::gui {

COpacityFactorTable::COpacityFactorTable() : factors_(kSize) {
    // Raised by one so that full opacity keeps every bit of a value: 65536 alone would lose the last.
    for (int opacity = 0; opacity < kSize; ++opacity)
        factors_[static_cast<size_t>(opacity)] = opacity * 65536 / 255 + 1;
}

} // namespace tavo::gui
