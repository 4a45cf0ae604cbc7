#include "data/system/CMacAddress.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(MacAddress, ParsesJoinedAndPlainPairsInEitherCase) {
    const CMacAddress::Bytes expected = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    for (const String text : {"00:1a:2B:3c:4D:5e", "00-1A-2B-3C-4D-5E", "001A2B3C4D5E", "001a2b3c4d5e"}) {
        const CMacAddress address(text);
        EXPECT_THAT(address.getBytes(), ElementsAreArray(expected)) << text.toStdString();
        EXPECT_EQ(address.toString(), "00-1A-2B-3C-4D-5E") << text.toStdString();
    }
    EXPECT_EQ(makeMacAddress("FF:FE:10:01:A0:0a")->toString(), "FF-FE-10-01-A0-0A");
}

TEST(MacAddress, RefusesOtherLengthsAndGroupings) {
    for (const String text :
         {"001A2B3C4D5", "001A2B3C4D5E0", "00-1A-2B-3C-4D5E", "", "00.1A.2B.3C.4D.5E", "00-1A-2B-3C-4-5EF",
          "00-1A-2B-3C-4D--E", "-00-1A-2B-3C-4D5E", "00-1A:2B-3C-4D-5E", "001A2B3C4D5E00001"})
        EXPECT_THAT([&] { CMacAddress address(text); },
                    throwsError<CException>("Could not parse mac address '" + text.toStdString() + "'"))
            << text.toStdString();

    try {
        CMacAddress address(String("bad"));
        FAIL();
    } catch (const CException& error) {
        EXPECT_TRUE(error.getName().isEmpty());
    }
}

TEST(MacAddress, CharactersThatAreNoDigitsCountAs255) {
    // 16 x 255 + 0, 16 x 1 + 255 and 16 x 255 + 255, kept to the byte.
    EXPECT_THAT(CMacAddress(String("G0-1Z-00-00-00-00")).getBytes(), ElementsAre(0xF0, 0x0F, 0, 0, 0, 0));
    // The separator that is not used is just another character.
    EXPECT_THAT(CMacAddress(String("0:-00-00-00-00-00")).getBytes(), ElementsAre(0xFF, 0, 0, 0, 0, 0));
    EXPECT_THAT(CMacAddress(String("ZZZZZZZZZZZZ")).getBytes(), ElementsAre(0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF));
}

TEST(MacAddress, BytesAndTheDefaultPrintAsUpperCasePairs) {
    EXPECT_EQ(makeMacAddress()->toString(), "00-00-00-00-00-00");
    EXPECT_EQ(CMacAddress().toString(), "00-00-00-00-00-00");
    const uint8_t bytes[] = {0xde, 0xad, 0x0b, 0xef, 0x01, 0x80};
    EXPECT_EQ(makeMacAddress(bytes)->toString(), "DE-AD-0B-EF-01-80");
}

} // namespace
} // namespace tavo
