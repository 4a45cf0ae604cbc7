/*
 * Converts by position in the alphabet: a digit's value is its index, and the alphabet's length is
 * the base.
 */
#include "core/text/CNumericBaseConverter.h"

#include "core/error/Errors.h"
#include "core/text/CStringFormat.h"

namespace tavo {

CNumericBaseConverter::CNumericBaseConverter(const char* alphabet) : alphabet_(alphabet ? alphabet : "") {
    if (getBase() < 2)
        throw CInvalidArgError("alphabet", "CNumericBaseConverter::CNumericBaseConverter");
}

int CNumericBaseConverter::getDigitValue(char digit) const {
    if (const size_t value = alphabet_.find(digit); value != std::string::npos)
        return static_cast<int>(value);
    CStringFormat message("Character '%s' unsupported or not value of base '%d'");
    message.doString(String::fromCP(&digit, 1));
    message.doInt(getBase(), false);
    throw CInvalidArgError(message.getResult(), nullString);
}

String CNumericBaseConverter::toString(uint64_t value) const {
    // The loop below would write no digit for zero.
    if (value == 0)
        return "0";
    std::string digits;
    // The lowest digit comes out first, so each goes in front of the others: with the alphabet
    // "01", 6 gives 0, 1, 1 and ends as "110".
    for (; value != 0; value /= alphabet_.size())
        digits.insert(digits.begin(), alphabet_[value % alphabet_.size()]);
    return String::fromCP(digits.c_str());
}

} // namespace tavo
