/*
 * Checks the 16 bit channel converters against a slow model that reads its mixing rules from short
 * strings. remix finds a converter by channel counts and acmod and runs it over whole frames,
 * while evaluate works out one output sample of one frame. The matrix test compares the two on
 * random input, and the other test fixes results for loud samples by hand.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <sstream>

#include <gmock/gmock.h>

#include "plugin/audio/ChannelConverters.h"

namespace zel2::samplerateconverter {
namespace {

std::vector<int16_t> remix(int from, int to, int acmod, const std::vector<int16_t>& input) {
    // No converter gives an empty result, which a test with expected samples cannot mistake for
    // success. A converter without a function stands for channels that pass unchanged.
    const CChannelConverter* converter = findChannelConverter(from, to, acmod);
    if (!converter)
        return {};
    if (!converter->convert)
        return input;
    const int frames = static_cast<int>(input.size()) / from;
    // The filler makes a sample that the converter leaves unwritten stand out, where a zero would
    // pass for silence.
    std::vector<int16_t> output(frames * to, 12345);
    converter->convert(input.data(), frames, output.data());
    return output;
}

// A digit mixes in that channel, a "k" before it attenuates it, and "-" is silence.
int16_t evaluate(const std::string& formula, const int16_t* frame) {
    int sum = 0;
    for (size_t i = 0; i < formula.size() && formula != "-"; ++i) {
        // A "k" scales by about 0.7071 and cuts off the fraction, so 32767 becomes 23169. The
        // inner ++i steps from the "k" to its digit.
        const int s = formula[i] == 'k' ? static_cast<int>(frame[formula[++i] - '0'] * std::sqrt(2.0) * 0.5)
                                        : frame[formula[i] - '0'];
        // Samples of equal sign are damped as they add up: 20000 and 20000 give 40000 - 12207 =
        // 27793, and two of 32767 give 32767 again. Samples of opposite sign cannot overflow and
        // are simply added. The divisions truncate, so the order of the digits in a formula can
        // change the result.
        if (s < 0 && sum < 0)
            sum += s + s * sum / 32768;
        else if (s > 0 && sum > 0)
            sum += s - s * sum / 32767;
        else
            sum += s;
    }
    return static_cast<int16_t>(sum);
}

TEST(ChannelConverters, LoudSamplesApproachFullScaleWithoutWrapping) {
    EXPECT_THAT(remix(2, 1, kAnyAcmod, {20000, 20000, -20000, -20000, 32767, 32767, -32768, -32768, 10000, -10000}),
                testing::ElementsAre(27793, -27793, 32767, -32768, 0));
    // On the left, 0 and the damped 32767 give 23169. On the right, 1000 and 707 give 1707 - 21 =
    // 1686.
    EXPECT_THAT(remix(4, 2, kAnyAcmod, {0, 1000, 32767, 1000}), testing::ElementsAre(23169, 1686));
}

TEST(ChannelConverters, EveryMatrixAgreesWithANaiveModel) {
    // The number of words in outputs is the target channel count. For equal counts acmod decides:
    // 4 to 2 mixes both rear digits into each side with 5, but one into each with 6.
    const struct {
        int from;
        int acmod;
        const char* outputs;
    } cases[] = {
        {1, -1, "0"},           {1, 1, "0 0"},
        {1, -1, "- - 0"},       {1, -1, "- - 0 - - -"},
        {2, -1, "01"},          {2, 2, "0 1"},
        {2, -1, "0 1 -"},       {2, -1, "0 1 - - - -"},
        {3, -1, "201"},         {3, 4, "k20 k21"},
        {3, -1, "0 1 2"},       {3, 4, "0 1 - - 2 2"},
        {3, 3, "0 1 2 - - -"},  {4, 5, "0k2k3 1k2k3"},
        {4, 6, "0k2 1k3"},      {4, -1, "0 1 2 3"},
        {4, 6, "0 1 - - 2 3"},  {4, 5, "0 1 2 - 3 3"},
        {5, 7, "0k2k3 1k2k4"},  {5, -1, "0 1 2 - 3 4"},
        {6, -1, "20134"},       {6, 7, "0k2k4 1k2k5"},
        {6, -1, "0k3 1k4 2"},   {6, -1, "0 1 2 3 4 5"},
        {8, -1, "0k2k4 1k2k5"}, {8, -1, "0 1 2 3 4k6 5k7"},
    };
    // Left at its default seed, so each run sees the same samples.
    std::mt19937 random;
    for (const auto& [from, acmod, outputs] : cases) {
        std::istringstream words(outputs);
        const std::vector<std::string> formulas(std::istream_iterator<std::string>(words), {});
        std::vector<int16_t> input(from * 501), expected;
        std::ranges::generate(input, [&] { return static_cast<int16_t>(random()); });
        for (size_t frame = 0; frame < input.size(); frame += from) {
            for (const std::string& formula : formulas)
                expected.push_back(evaluate(formula, &input[frame]));
        }
        EXPECT_EQ(remix(from, static_cast<int>(formulas.size()), acmod, input), expected) << from << ": " << outputs;
    }
}

} // namespace
} // namespace zel2::samplerateconverter
