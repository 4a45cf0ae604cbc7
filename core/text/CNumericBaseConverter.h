#pragma once

#include <cstdint>
#include <string>

#include "core/object/CObject.h"
#include "core/text/String.h"

namespace tavo {

// Writes numbers with the digits of an alphabet, whose length is the base. Immutable; may be a local.
class CNumericBaseConverter : public CObject {
public:
    // Copies the alphabet, which is code-page text. Throws CInvalidArgError when it has fewer than two digits.
    explicit CNumericBaseConverter(const char* alphabet);

    int getBase() const { return static_cast<int>(alphabet_.size()); }
    // Case matters. Throws CInvalidArgError for a character outside the alphabet.
    int getDigitValue(char digit) const;

    // Zero is "0" in every alphabet.
    String toString(uint64_t value) const;
    using CObject::toString;

private:
    std::string alphabet_;
};

} // namespace tavo
