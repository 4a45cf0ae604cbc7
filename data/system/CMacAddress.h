#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/object/CObject.h"
#include "core/text/String.h"

namespace tavo {

// The six-byte hardware address of a network adapter, in network order. Immutable; any thread may read it.
class CMacAddress : public CObject {
public:
    static constexpr size_t kSize = 6;
    using Bytes = std::array<uint8_t, kSize>;

    // All zero.
    CMacAddress();
    explicit CMacAddress(std::span<const uint8_t, kSize> bytes);
    // Six pairs of hexadecimal digits, joined by "-" or by ":" ("00:1a:2B:3c:4D:5e"), or not joined at all
    // ("001A2B3C4D5E"); letter case does not matter. Any other length or grouping throws CException with an empty name.
    // A character that is no hexadecimal digit is not refused: it counts as 255, kept to the byte.
    explicit CMacAddress(const String& text);

    const Bytes& getBytes() const { return bytes_; }
    // Upper-case pairs joined by "-": "00-1A-2B-3C-4D-5E".
    String toString() const override;

private:
    Bytes bytes_{};
};

P<CMacAddress> makeMacAddress();
P<CMacAddress> makeMacAddress(std::span<const uint8_t, CMacAddress::kSize> bytes);
// `text` is in the system code page.
P<CMacAddress> makeMacAddress(const char* text);

} // namespace tavo
