#include <cstring>
#include <vector>

#include "tests/support/Matchers.h"
#include "win32/files/StorageDescriptor.h"

namespace tavo::win32 {
namespace {

// A descriptor as the storage query documents it: RemovableMedia is the byte at offset 10, SerialNumberOffset and
// BusType are the little-endian 32-bit words at 24 and 28. The serial text is written at its offset, unterminated
// when it reaches the end.
std::vector<std::byte> makeDescriptor(uint8_t removable, uint32_t bus, uint32_t serialOffset,
                                      std::string_view serial = {}, size_t size = 64) {
    std::vector<std::byte> bytes(size);
    const auto put = [&](size_t offset, const void* data, size_t length) {
        if (length > 0 && offset + length <= bytes.size())
            std::memcpy(bytes.data() + offset, data, length);
    };
    put(10, &removable, 1);
    put(24, &serialOffset, 4);
    put(28, &bus, 4);
    put(serialOffset, serial.data(), serial.size());
    return bytes;
}

TEST(StorageDescriptor, FieldsAreReadWhereTheBytesReach) {
    const auto full = readStorageProperties(makeDescriptor(1, 7, 40));
    EXPECT_TRUE(full.removableMedia);
    EXPECT_EQ(full.busType, 7u);
    EXPECT_EQ(full.serialNumberOffset, 40u);

    const auto bytes = makeDescriptor(1, 7, 40);
    const auto cut = readStorageProperties(std::span(bytes).first(28));
    EXPECT_TRUE(cut.removableMedia);
    EXPECT_EQ(cut.serialNumberOffset, 40u);
    EXPECT_EQ(cut.busType, 0u);
    EXPECT_FALSE(readStorageProperties({}).removableMedia);
}

TEST(StorageDescriptor, PluggableBusesAndRemovableMediaCountAsRemovable) {
    // The documented bus numbers: 4 IEEE 1394, 6 Fibre Channel, 7 USB, 12 SD, 13 MMC.
    for (uint32_t bus = 0; bus <= 20; ++bus) {
        const bool pluggable = bus == 4 || bus == 6 || bus == 7 || bus == 12 || bus == 13;
        EXPECT_EQ(isRemovableStorage({false, bus, 0}), pluggable) << bus;
        EXPECT_TRUE(isRemovableStorage({true, bus, 0})) << bus;
    }
}

TEST(StorageDescriptor, TheSerialNumberIsTheTextAtItsOffset) {
    struct Case {
        uint32_t offset;
        std::string_view text;
        size_t size;
        const char* serial;
    };
    const Case cases[] = {
        {40, "3132333435363738", 64, "21436587"},
        {40, "  WD-WCAV12345  ", 64, "WD-WCAV12345"},
        {40, "\x01\x1f WD-1 ", 64, "WD-1"},
        {40, "\x01\x02", 64, ""},
        {40, "    ", 64, ""},
        {0, "3132", 64, ""},
        // Outside the bytes, or running up to their end.
        {64, "", 64, ""},
        {1000, "", 64, ""},
        {40, "S1234", 45, "S1234"},
        {40, "61626364", 48, "badc"},
    };
    for (const Case& c : cases) {
        const auto descriptor = makeDescriptor(0, 0, c.offset, c.text, c.size);
        const String serial = readSerialNumber(descriptor);
        EXPECT_EQ(serial, c.serial) << c.text;
        EXPECT_FALSE(serial.isNull()) << c.text;
    }
}

TEST(StorageDescriptor, SerialNumbersOfSwappedHexWordsAreDecoded) {
    const std::pair<String, String> cases[] = {
        {"3132333435363738", "21436587"},
        {"6a6B", "kj"},
        {"20412042", "A B"},
        {"2020", ""},
        {"", ""},
        // Kept as they are, but for the spaces at their ends.
        {"313233", "313233"},
        {"31G2", "31G2"},
        {"3101", "3101"},
        {"7F41", "7F41"},
        {" 3132 ", "3132"},
        {L"3\u00e932", L"3\u00e932"},
        {"WD-WCAV1234", "WD-WCAV1234"},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(decodeSerialNumber(text), decoded) << text.toStdString();
}

} // namespace
} // namespace tavo::win32
