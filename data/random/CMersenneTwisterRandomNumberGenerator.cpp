/*
 * Produces random 32-bit words from an array of 624 state words. Seeding fills the array,
 * regenerate replaces it as a whole, and next gives out one word at a time with its bits mixed.
 * index_ links the three: it tells which word is due, that a new round is needed, or that no seed
 * was ever set.
 */
#include "data/random/CMersenneTwisterRandomNumberGenerator.h"

#include "data/system/ITimeManager.h"

namespace tavo {
namespace {

constexpr uint32_t kDefaultSeed = 5489;
constexpr uint32_t kInitialisationMultiplier = 1812433253;
constexpr int kMiddleDistance = 397;
constexpr uint32_t kUpperMask = 0x80000000;
constexpr uint32_t kLowerMask = 0x7FFFFFFF;
// Added by a word's low bit: 0 for an even one.
constexpr uint32_t kTwist[2] = {0, 0x9908B0DF};

constexpr uint32_t kTemperingMaskB = 0x9D2C5680;
constexpr uint32_t kTemperingMaskC = 0xEFC60000;

} // namespace

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator() {
    seed(static_cast<uint32_t>(getTimeManager()->getCurrentTimeMillis()));
}

void CMersenneTwisterRandomNumberGenerator::seed(uint32_t seed) {
    state_[0] = seed;
    for (int i = 1; i < kStateSize; ++i) {
        const uint32_t previous = state_[i - 1];
        state_[i] = kInitialisationMultiplier * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    // Counts the seeded words as used up, so that next regenerates first and never gives them out
    // themselves.
    index_ = kStateSize;
}

uint32_t CMersenneTwisterRandomNumberGenerator::next() {
    if (index_ >= kStateSize) {
        // Must precede regenerate: from the initial state of zeros it would make nothing but
        // zeros.
        if (index_ == kNeverSeeded)
            seed(kDefaultSeed);
        regenerate();
    }
    uint32_t value = state_[index_++];
    value ^= value >> 11;
    value ^= (value << 7) & kTemperingMaskB;
    value ^= (value << 15) & kTemperingMaskC;
    value ^= value >> 18;
    return value;
}

void CMersenneTwisterRandomNumberGenerator::regenerate() {
    // Works in place and in ascending order: from i = 227 on, the word 397 further wraps round to
    // one already renewed, 227 + 397 = 624 being word 0.
    for (int i = 0; i < kStateSize; ++i) {
        const uint32_t joined = (state_[i] & kUpperMask) | (state_[(i + 1) % kStateSize] & kLowerMask);
        state_[i] = state_[(i + kMiddleDistance) % kStateSize] ^ (joined >> 1) ^ kTwist[joined & 1];
    }
    index_ = 0;
}

P<CMersenneTwisterRandomNumberGenerator> createRandomNumberGenerator() {
    return createObject<CMersenneTwisterRandomNumberGenerator>();
}

} // namespace tavo
