/*
 * Checks the case mappings in two ways: a checksum over all code points up to 0x2FA1D pins the
 * tables as a whole, and a short list of cases shows single mappings.
 */
#include <gtest/gtest.h>

#include "core/text/CUnicodeTables.h"

namespace tavo {
namespace {

// CRC-32 of the mapped values, each as four bytes with the lowest first.
uint32_t checksum(CodePoint (*map)(CodePoint)) {
    uint32_t crc = UINT32_MAX;
    for (CodePoint codePoint = 0; codePoint <= 0x2FA1D; ++codePoint) {
        crc ^= map(codePoint);
        // Shifting out 32 bits at once equals feeding four bytes, lowest first.
        for (int bit = 0; bit < 32; ++bit)
            crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return ~crc;
}

TEST(CUnicodeTables, HoldExactlyTheMappingsOfUnicode4) {
    EXPECT_EQ(checksum(CUnicodeTables::toLower), 0x3A34DF9Au);
    EXPECT_EQ(checksum(CUnicodeTables::toUpper), 0xC03DDCDFu);
}

TEST(CUnicodeTables, MapOneCharacterToOne) {
    // Each row holds a character, its lower and its upper case. 0x80000041 must come back whole,
    // not cut to 'A'.
    const CodePoint cases[][3] = {
        {'A', 'a', 'A'},       {0xDF, 0xDF, 0xDF},          {0xFF, 0xFF, 0x178},
        {0x130, 'i', 0x130},   {0x3C2, 0x3C2, 0x3A3},       {0x1E9E, 0x1E9E, 0x1E9E},
        {0x212A, 'k', 0x212A}, {0x10400, 0x10428, 0x10400}, {0x80000041, 0x80000041, 0x80000041},
    };
    for (const auto& [codePoint, lower, upper] : cases) {
        EXPECT_EQ(CUnicodeTables::toLower(codePoint), lower);
        EXPECT_EQ(CUnicodeTables::toUpper(codePoint), upper);
    }
}

} // namespace
} // namespace tavo
