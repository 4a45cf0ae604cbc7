#pragma once

#include <array>
#include <cstdint>

#include "core/object/CObject.h"

namespace tavo {

// Pseudo-random numbers for names and the like, never for secrets: the 32-bit Mersenne Twister, whose values for a seed
// are those of std::mt19937. It takes no lock, so users that share one must keep their calls apart.
class CMersenneTwisterRandomNumberGenerator : public CObject {
public:
    struct Unseeded {};

    // Seeded with the low 32 bits of the time manager's milliseconds: generators made in the same millisecond agree.
    CMersenneTwisterRandomNumberGenerator();
    // Gives the values of seed 5489, the standard's default, unless seeded before the first value.
    explicit CMersenneTwisterRandomNumberGenerator(Unseeded) {}

    // Starts the sequence of that seed again; any seed, 0 included, is valid.
    void seed(uint32_t seed);
    // Uniform over the whole range of 32 bits.
    uint32_t next();

private:
    static constexpr int kStateSize = 624;
    static constexpr int kNeverSeeded = kStateSize + 1;

    void regenerate();

    std::array<uint32_t, kStateSize> state_{};
    // The next word to give; kStateSize once all are given.
    int index_ = kNeverSeeded;
};

// Makes the generator of the global object registry, which the system object draws its unique names from.
P<CMersenneTwisterRandomNumberGenerator> createRandomNumberGenerator();

} // namespace tavo
