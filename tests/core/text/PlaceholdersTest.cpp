/*
 * Checks that fillPlaceholders replaces each occurrence yet leaves inserted text alone, so the
 * `%MSG%` inside the file name survives, and that a name without its closing percent sign stays.
 */
#include "core/text/Placeholders.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

TEST(Placeholders, AValueThatHoldsAPlaceholderStaysAsItIs) {
    const String text = fillPlaceholders("Error deleting the file '%FILE%' (%MSG%). %FILE%",
                                         {{L"%FILE%", L"C:\\%MSG%\\é.txt"}, {L"%MSG%", "Access is denied."}});
    EXPECT_EQ(text, L"Error deleting the file 'C:\\%MSG%\\é.txt' (Access is denied.). C:\\%MSG%\\é.txt");
    EXPECT_EQ(fillPlaceholders("100% %SRC", {{L"%SRC%", "x"}}), "100% %SRC");
    EXPECT_EQ(fillPlaceholders("", {{L"%SRC%", "x"}}), "");
}

} // namespace
} // namespace tavo
