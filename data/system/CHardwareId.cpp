#include "data/system/CHardwareId.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "core/object/Cast.h"
#include "core/text/CNumericBaseConverter.h"
#include "core/text/CStringFormat.h"
#include "data/collections/IArray.h"
#include "data/system/CMacAddress.h"
#include "data/system/INetworkAdapterInformation.h"
#include "data/system/IProcessorInformation.h"

namespace tavo {
namespace {

constexpr const char* kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// A 31-bit digest has at most six digits of base 36.
constexpr size_t kPartLength = 6;
// The 18 digits add up to at most 630, so the check value, 367 to 997, has two digits.
constexpr uint64_t kCheckModulus = 997;
constexpr int kGroupLength = 5;
constexpr int kGroups = 3;

constexpr uint32_t kDigestMask = 0x7FFFFFFF;
constexpr int kDigestBits = 31;
constexpr int kDigestRotation = 5;

// Rotates the 31 bits and puts the byte into the low ones with exclusive-or, so that a change of any one byte changes
// the digest.
uint32_t digest(const String& text) {
    uint32_t value = 0;
    for (const char c : text.toStdString()) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte == 0)
            break;
        value = (((value << kDigestRotation) | (value >> (kDigestBits - kDigestRotation))) & kDigestMask) ^ byte;
    }
    return value;
}

// A subclass may print its address otherwise, so both separators go, and an address that prints nothing counts as
// zero.
String macPart(const CMacAddress& address) {
    const String digits = address.toString().replace("-", "").replace(":", "");
    return digits.isEmpty() ? String("000000000000") : digits;
}

String processorPart(const IProcessorInformation& processor) {
    CStringFormat text("%s%s%d%d%d%d");
    text << processor.getVendor() << processor.getBrandString();
    for (const int32_t value :
         {processor.getStepping(), processor.getModel(), processor.getFamily(), processor.getLogicalProcessorCount()})
        text.doInt(value, true);
    return text.getResult();
}

std::string inBase36(const CNumericBaseConverter& converter, uint64_t value) {
    return String::toCP(converter.toString(value)).toStdString();
}

} // namespace

CHardwareId::CHardwareId(const CMacAddress& first, const CMacAddress& second, const IProcessorInformation& processor) {
    const CNumericBaseConverter converter(kAlphabet);
    std::string id;
    for (const String& text : {macPart(first), macPart(second), processorPart(processor)}) {
        const std::string part = inBase36(converter, digest(text));
        id += std::string(kPartLength - std::min(part.size(), kPartLength), '0') + part;
    }
    uint64_t total = 0;
    for (const char digit : id)
        total += converter.getDigitValue(digit);
    id += inBase36(converter, kCheckModulus - total % kCheckModulus);
    id_ = String::fromCP(id.c_str());
}

String CHardwareId::toString() const {
    String shown;
    for (int group = 0; group < kGroups; ++group)
        shown += id_.substring(group * kGroupLength, (group + 1) * kGroupLength) + "-";
    return shown + id_.substring(kGroups * kGroupLength);
}

P<CHardwareId> makeHardwareId(IEnum* adapters, const IProcessorInformation& processor) {
    const P<IArray> sorted = createEmptyArray();
    sorted->addAll(adapters);
    sorted->sort(true);

    P<CMacAddress> addresses[] = {makeMacAddress(), makeMacAddress()};
    for (int i = 0; i < sorted->getCount() && i < static_cast<int>(std::size(addresses)); ++i)
        if (const auto* adapter = cast<INetworkAdapterInformation>(sorted->getAt(i)))
            addresses[i] = adapter->getMacAddress();
    return createObject<CHardwareId>(*addresses[0], *addresses[1], processor);
}

} // namespace tavo
