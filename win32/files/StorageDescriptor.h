#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/text/String.h"

// What the volume manager makes of a storage device's STORAGE_DEVICE_DESCRIPTOR, decided on plain bytes. A field that
// the bytes do not reach reads as zero.
namespace tavo::win32 {

struct StorageProperties {
    bool removableMedia = false;
    // A STORAGE_BUS_TYPE.
    uint32_t busType = 0;
    // From the start of the descriptor; 0 when the device reports no serial number.
    uint32_t serialNumberOffset = 0;
};

StorageProperties readStorageProperties(std::span<const std::byte> descriptor);

// Whether the device is one that is plugged in and out, whatever the drive type says: its media can be taken out, or
// it sits on such a bus (IEEE 1394, Fibre Channel, USB, SD, MMC).
bool isRemovableStorage(const StorageProperties& properties);

// The serial number that the descriptor holds, text in the system code page: empty when it reports none, when its
// offset lies outside the bytes, or when the text is blank. The text ends at its terminator or with the bytes.
String readSerialNumber(std::span<const std::byte> descriptor);

// Some drives report their serial number as the hexadecimal digits of 16-bit words with the two bytes of each word
// swapped, so that "3132" stands for "21". Such a text is decoded, as long as every byte is printable ASCII; any other
// text is kept. Either way the result has no spaces at its ends.
String decodeSerialNumber(const String& text);

} // namespace tavo::win32
