#include "data/system/CMacAddress.h"

#include <algorithm>
#include <cstdio>

#include "core/error/CException.h"
#include "core/text/CStringFormat.h"
#include "core/text/CharEncodings.h"

namespace tavo {
namespace {

constexpr int kJoinedLength = 17;
constexpr int kPlainLength = 12;
constexpr int kPairLength = 2;
// What a character that is no hexadecimal digit counts as.
constexpr int kNoDigit = 255;

int digitValue(CodePoint c) {
    const int value = hexDigitValue(c);
    return value < 0 ? kNoDigit : value;
}

uint8_t pairValue(const String& text, int first) {
    return static_cast<uint8_t>(16 * digitValue(text->getCharAtIndex(first)) +
                                digitValue(text->getCharAtIndex(first + 1)));
}

[[noreturn]] void refuse(const String& text) {
    CStringFormat message("Could not parse mac address '%s'");
    message << text;
    throw CException(message.getResult(), String());
}

bool contains(const String& text, CodePoint c) {
    for (int i = 0; i < text.getLength(); ++i)
        if (text->getCharAtIndex(i) == c)
            return true;
    return false;
}

// Pairs with one separator between each two: the separator stands where a pair ends, and nowhere else.
CMacAddress::Bytes parseJoined(const String& text) {
    const CodePoint separator = contains(text, U'-') ? U'-' : contains(text, U':') ? U':' : 0;
    if (separator == 0)
        refuse(text);
    constexpr int kStride = kPairLength + 1;
    for (int i = 0; i < text.getLength(); ++i)
        if ((text->getCharAtIndex(i) == separator) != (i % kStride == kPairLength))
            refuse(text);
    CMacAddress::Bytes bytes{};
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = pairValue(text, static_cast<int>(i) * kStride);
    return bytes;
}

CMacAddress::Bytes parse(const String& text) {
    switch (text.getLength()) {
    case kJoinedLength:
        return parseJoined(text);
    case kPlainLength: {
        CMacAddress::Bytes bytes{};
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = pairValue(text, static_cast<int>(i) * kPairLength);
        return bytes;
    }
    default:
        refuse(text);
    }
}

} // namespace

CMacAddress::CMacAddress() = default;

CMacAddress::CMacAddress(std::span<const uint8_t, kSize> bytes) {
    std::ranges::copy(bytes, bytes_.begin());
}

CMacAddress::CMacAddress(const String& text) : bytes_(parse(text)) {}

String CMacAddress::toString() const {
    char text[kSize * 3] = {};
    std::snprintf(text, sizeof text, "%.2X-%.2X-%.2X-%.2X-%.2X-%.2X", bytes_[0], bytes_[1], bytes_[2], bytes_[3],
                  bytes_[4], bytes_[5]);
    return String::fromCP(text);
}

P<CMacAddress> makeMacAddress() {
    return createObject<CMacAddress>();
}

P<CMacAddress> makeMacAddress(std::span<const uint8_t, CMacAddress::kSize> bytes) {
    return createObject<CMacAddress>(bytes);
}

P<CMacAddress> makeMacAddress(const char* text) {
    return createObject<CMacAddress>(String::fromCP(text));
}

} // namespace tavo
