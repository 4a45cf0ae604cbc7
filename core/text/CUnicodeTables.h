#pragma once

#include "core/text/ICharEncoding.h"

namespace tavo {

// The simple, one-to-one case mappings of Unicode 4.0. A value that has none maps to itself.
//
// The tables are constants, so they serve any thread, also while a module's statics are being made or destroyed.
class CUnicodeTables {
public:
    CUnicodeTables() = delete;

    static CodePoint toLower(CodePoint codePoint) noexcept;
    static CodePoint toUpper(CodePoint codePoint) noexcept;
};

} // namespace tavo
