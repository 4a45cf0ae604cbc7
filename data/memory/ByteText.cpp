#include "data/memory/ByteText.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/error/ByteCount.h"
#include "core/text/CharEncodings.h"

namespace tavo {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr int kGroupBytes = 3;
constexpr int kGroupChars = 4;

int hexValue(CodePoint digit) {
    const int value = hexDigitValue(digit);
    if (value < 0)
        throw CParseError("Error parsing hex data.");
    return value;
}

// Leaves the characters that `count` bytes do not reach, which are the padding.
void encodeGroup(const uint8_t* bytes, int count, char* chars) {
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i)
        bits |= bytes[i] << (16 - 8 * i);
    for (int i = 0; i <= count; ++i)
        chars[i] = kBase64Digits[(bits >> (18 - 6 * i)) & 0x3F];
}

// Writes all three bytes, and returns how many of them count.
int decodeGroup(const char* chars, uint8_t* bytes) {
    const int count = chars[2] == kPadding ? 1 : chars[3] == kPadding ? 2 : 3;
    int values[kGroupChars] = {};
    std::transform(chars, chars + count + 1, values, base64Value);
    bytes[0] = static_cast<uint8_t>((values[0] << 2) + ((values[1] >> 4) & 0x03));
    bytes[1] = static_cast<uint8_t>((values[1] << 4) + ((values[2] >> 2) & 0x0F));
    bytes[2] = static_cast<uint8_t>((values[2] << 6) + values[3]);
    return count;
}

String toCPString(const std::string& text) {
    return String::fromCP(text.data(), static_cast<int>(text.size()));
}

} // namespace

void hexToBytes(const String& hex, IMemoryBlock* block, int offset) {
    requireNotNegative(offset, "offset", "hexToBytes");
    const int end = toByteCount(int64_t{offset} + hex.getLength() / 2);
    block->setSize(end);
    auto* bytes = static_cast<uint8_t*>(block->getData());
    String::Position position = IString::kBegin;
    for (int i = offset; i < end; ++i) {
        const int high = hexValue(hex->getNextChar(position));
        const int low = hexValue(hex->getNextChar(position));
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
}

String bytesToHex(const uint8_t* bytes, int count) {
    requireNotNegative(count, "count", "bytesToHex");
    std::string text;
    text.reserve(toByteCount(int64_t{count} * 2));
    for (int i = 0; i < count; ++i) {
        text += kHexDigits[bytes[i] >> 4];
        text += kHexDigits[bytes[i] & 0x0F];
    }
    return toCPString(text);
}

int base64Value(char digit) {
    const size_t index = kBase64Digits.find(digit);
    return index == std::string_view::npos ? -1 : static_cast<int>(index);
}

String encodeBase64(const uint8_t* data, int length) {
    requireNotNegative(length, "length", "encodeBase64");
    const int64_t groups = (int64_t{length} + kGroupBytes - 1) / kGroupBytes;
    std::string text(toByteCount(groups * kGroupChars), kPadding);
    for (int group = 0; group < groups; ++group) {
        const int offset = group * kGroupBytes;
        encodeGroup(data + offset, std::min(length - offset, kGroupBytes), &text[group * kGroupChars]);
    }
    return toCPString(text);
}

P<IMemoryBlock> decodeBase64(const char* text, int length, IMemoryManager* manager) {
    requireNotNegative(length, "length", "decodeBase64");
    const int groups = length / kGroupChars;
    const int room = groups * kGroupBytes;
    P<IMemoryBlock> block = manager ? manager->getMemoryBlock(room) : makeMemoryBlock(room);
    auto* bytes = static_cast<uint8_t*>(block->getData());
    int size = 0;
    for (int group = 0; group < groups; ++group)
        size += decodeGroup(text + group * kGroupChars, bytes + group * kGroupBytes);
    block->setSize(size);
    return block;
}

} // namespace tavo
