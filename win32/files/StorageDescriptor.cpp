#include "win32/files/StorageDescriptor.h"

#include <windows.h>

#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/text/CharEncodings.h"

namespace tavo::win32 {
namespace {

constexpr STORAGE_BUS_TYPE kPluggableBuses[] = {BusType1394, BusTypeFibre, BusTypeUsb, BusTypeSd, BusTypeMmc};
constexpr wchar_t kFirstPrintable = L' ';
constexpr wchar_t kLastPrintable = L'~';
constexpr size_t kWordDigits = 4;

template <class Field>
Field readField(std::span<const std::byte> descriptor, size_t offset) {
    Field field{};
    if (offset + sizeof field <= descriptor.size())
        std::memcpy(&field, descriptor.data() + offset, sizeof field);
    return field;
}

// The character of two hexadecimal digits, or 0 when they are none or it is not printable.
char decodeByte(wchar_t high, wchar_t low) {
    const int highValue = hexDigitValue(high);
    const int lowValue = hexDigitValue(low);
    const int value = highValue < 0 || lowValue < 0 ? 0 : highValue * 16 + lowValue;
    return value >= kFirstPrintable && value <= kLastPrintable ? static_cast<char>(value) : 0;
}

String trimSpaces(const String& text) {
    return text.trim(U' ');
}

} // namespace

StorageProperties readStorageProperties(std::span<const std::byte> descriptor) {
    return {
        readField<BOOLEAN>(descriptor, offsetof(STORAGE_DEVICE_DESCRIPTOR, RemovableMedia)) != 0,
        readField<uint32_t>(descriptor, offsetof(STORAGE_DEVICE_DESCRIPTOR, BusType)),
        readField<uint32_t>(descriptor, offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset)),
    };
}

bool isRemovableStorage(const StorageProperties& properties) {
    return properties.removableMedia || std::ranges::count(kPluggableBuses, properties.busType) > 0;
}

String readSerialNumber(std::span<const std::byte> descriptor) {
    const uint32_t offset = readStorageProperties(descriptor).serialNumberOffset;
    if (offset == 0 || offset >= descriptor.size())
        return {};
    const auto text = descriptor.subspan(offset);
    const auto end = std::ranges::find(text, std::byte{0});
    const String trimmed =
        trimSpaces(String::fromCP(reinterpret_cast<const char*>(text.data()), static_cast<int>(end - text.begin())));

    // Some devices put control characters in front.
    const std::wstring wide = trimmed.toWide();
    const auto start = std::ranges::find_if(wide, [](wchar_t c) { return c >= kFirstPrintable; });
    if (start == wide.end())
        return {};
    return decodeSerialNumber(String::fromWide(std::wstring_view(start, wide.end())));
}

String decodeSerialNumber(const String& text) {
    const std::wstring digits = text.toWide();
    if (digits.size() % kWordDigits != 0)
        return trimSpaces(text);
    std::string decoded;
    for (size_t word = 0; word < digits.size(); word += kWordDigits) {
        for (const size_t first : {word + 2, word}) {
            const char character = decodeByte(digits[first], digits[first + 1]);
            if (!character)
                return trimSpaces(text);
            decoded += character;
        }
    }
    return trimSpaces(String::fromLatin1(decoded.data(), static_cast<int>(decoded.size())));
}

} // namespace tavo::win32
