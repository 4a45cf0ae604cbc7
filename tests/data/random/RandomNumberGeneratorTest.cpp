/*
 * Holds the generator against std::mt19937 for given seeds, for none, after seeding again and for
 * a seed from the clock. `draw` and `drawStandard` take equally many values from the two, so whole
 * sequences are compared.
 */
#include <random>
#include <vector>

#include <gmock/gmock.h>

#include "data/random/CMersenneTwisterRandomNumberGenerator.h"
#include "data/system/ITimeManager.h"

namespace tavo {
namespace {

using Generator = CMersenneTwisterRandomNumberGenerator;

// Three rounds of the state, so that regenerating it twice is covered.
constexpr int kValueCount = 3 * 624 + 1;

std::vector<uint32_t> draw(Generator& generator, int count = kValueCount) {
    std::vector<uint32_t> values(count);
    for (uint32_t& value : values)
        value = generator.next();
    return values;
}

std::vector<uint32_t> drawStandard(uint32_t seed, int count = kValueCount) {
    std::mt19937 standard(seed);
    std::vector<uint32_t> values(count);
    for (uint32_t& value : values)
        value = static_cast<uint32_t>(standard());
    return values;
}

TEST(RandomNumberGenerator, GivesTheStandardSequenceOfEachSeed) {
    // 5489 is the default seed of the standard generator; the others are the ends of the range and
    // the top bit alone.
    for (const uint32_t seed : {5489u, 0u, 1u, 0x80000000u, 0xFFFFFFFFu}) {
        Generator generator;
        generator.seed(seed);
        EXPECT_EQ(draw(generator), drawStandard(seed)) << seed;
    }
}

TEST(RandomNumberGenerator, UnseededGivesTheDefaultSequence) {
    Generator generator{Generator::Unseeded()};
    const std::vector<uint32_t> values = draw(generator, 10000);
    // The standard fixes the 10000th value of the default seed.
    EXPECT_EQ(values.back(), 4123659995u);
    EXPECT_EQ(values, drawStandard(5489, 10000));

    // A seed given before the first value must win over the default one.
    Generator seededFirst{Generator::Unseeded()};
    seededFirst.seed(7);
    EXPECT_EQ(draw(seededFirst), drawStandard(7));
}

TEST(RandomNumberGenerator, SeedingAgainStartsOver) {
    Generator generator;
    generator.seed(42);
    // 700 values end 76 into the second round of 624, so seeding again must reset the position as
    // well as the state.
    const std::vector<uint32_t> first = draw(generator, 700);
    generator.seed(42);
    EXPECT_EQ(draw(generator, 700), first);
    draw(generator, 100);
    generator.seed(43);
    EXPECT_EQ(draw(generator), drawStandard(43));
}

TEST(RandomNumberGenerator, IsSeededFromTheClocksMilliseconds) {
    // The constructor reads the clock somewhere between these two calls, so one millisecond of
    // that span, cut to its low 32 bits, must reproduce the first value.
    const int64_t before = getTimeManager()->getCurrentTimeMillis();
    Generator generator;
    const int64_t after = getTimeManager()->getCurrentTimeMillis();
    const uint32_t first = generator.next();
    bool found = false;
    for (int64_t millis = before; millis <= after && !found; ++millis)
        found = drawStandard(static_cast<uint32_t>(millis), 1)[0] == first;
    EXPECT_TRUE(found) << before << " to " << after;
}

} // namespace
} // namespace tavo
