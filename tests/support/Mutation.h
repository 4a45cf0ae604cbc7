#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavo {

// Bytes damaged as a fuzzer damages them: bits flipped, the end cut off, runs of one byte, extreme numbers, chunks
// swapped, repeated or dropped, and words of the format put in. The same seed damages the same way on every machine,
// so a case that fails is kept as its seed; `recipe` says what was done.
struct Mutation {
    std::string bytes;
    std::string recipe;
};

Mutation mutate(std::string_view bytes, uint32_t seed, std::span<const std::string_view> words = {});

} // namespace tavo
