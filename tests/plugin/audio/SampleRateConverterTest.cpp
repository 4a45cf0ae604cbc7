/*
 * Tests CSampleRateConverter from outside, by feeding it blocks and collecting the chunks it
 * returns. convertAll is the usual path: it calls convert for each block, then drain until that
 * returns null, and checks the time and size of the chunks on the way. The tests compare its
 * output with tones computed at the target rate, with the input itself, or with a second run that
 * was cut or disturbed differently. The remaining tests call the converter directly for widths,
 * channels, times, errors and the order of calls.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "plugin/audio/CSampleRateConverter.h"
#include "tests/support/Matchers.h"

namespace zel2::samplerateconverter {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;
using Chunk = P<audio::IAudioChunk>;

constexpr int kMaxFrames = CSampleRateConverter::kMaxFramesPerChunk;

// Two channels of two bytes on both sides, so a frame is 4 bytes.
P<CSampleRateConverter> stereo(int from, int to, const P<IMemoryManager>& manager = nullptr) {
    return createObject<CSampleRateConverter>(from, 2, 2, to, 2, 2, manager);
}

template <class T>
std::vector<T> contentOf(const Chunk& chunk) {
    const auto* first = static_cast<const T*>(chunk->getData());
    return {first, first + chunk->getSize() / sizeof(T)};
}

// 200 Hz on the left and 300 Hz on the right.
Samples tones(int rate, int frames) {
    Samples samples;
    for (int i = 0; i < frames; ++i) {
        // The phase depends on i / rate alone, so tones at two rates are samples of the same
        // curve. That lets a test compute the ideal output at the target rate.
        for (const int pitch : {200, 300})
            samples.push_back(static_cast<int16_t>(10000 * std::cos(2 * std::numbers::pi * pitch * i / rate)));
    }
    return samples;
}

// Runs all of `input` through a stereo converter, making each call by way of `attempt`.
Samples convertAll(
    int from, int to, const Samples& input, size_t blockFrames, const P<IMemoryManager>& manager = nullptr,
    const std::function<Chunk(std::function<Chunk()>)>& attempt = [](auto call) { return call(); }) {
    const auto converter = stereo(from, to, manager);
    Samples output;
    const auto take = [&](const Chunk& chunk) {
        // A chunk's time is the number of frames returned before it, divided by the target rate,
        // so this has to run before the samples are appended.
        EXPECT_DOUBLE_EQ(chunk->getTimestamp(), static_cast<double>(output.size()) / 2 / to);
        EXPECT_LE(chunk->getSize(), kMaxFrames * 4);
        std::ranges::copy(contentOf<int16_t>(chunk), std::back_inserter(output));
    };
    for (size_t i = 0; i < input.size(); i += 2 * blockFrames) {
        // In bytes, while i and input.size() count samples of both channels. The last block may be
        // shorter.
        const int size = static_cast<int>(std::min(2 * blockFrames, input.size() - i) * sizeof(int16_t));
        take(attempt([&] { return converter->convert(&input[i], size, kAnyAcmod); }));
    }
    // The converter may hold back input for its filter and output beyond a full chunk, so one
    // drain need not be enough. Null marks the end.
    while (const Chunk chunk = attempt([&] { return converter->drain(); }))
        take(chunk);
    return output;
}

TEST(SampleRateConverter, KeepsPitchAndPhaseHoweverTheInputIsCut) {
    for (const auto& [from, to] : {std::pair{44100, 48000}, {48000, 8000}, {8000, 192000}, {44101, 22050}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        const Samples input = tones(from, 2 * from);
        const Samples output = convertAll(from, to, input, 1024);
        const Samples expected = tones(to, 2 * to);
        // Two seconds in must give exactly two seconds out, also for 44101 to 22050.
        ASSERT_EQ(output.size(), expected.size());
        // In the last millisecond the filter sees beyond the input.
        int worst = 0;
        // Two samples per frame make 2 * to / 1000 one millisecond, for example 96 samples at
        // 48000 Hz.
        for (size_t i = 0; i < output.size() - 2 * to / 1000; ++i)
            worst = std::max(worst, std::abs(output[i] - expected[i]));
        // The tones have an amplitude of 10000, so this allows an error of 0.2 percent.
        EXPECT_LE(worst, 20);
        // Blocks of 7 frames, and then one call for everything, since input.size() is twice the
        // number of frames. The samples must be identical to those above, so no filter state may
        // be lost between blocks.
        for (const size_t blockFrames : {size_t{7}, input.size()})
            EXPECT_TRUE(convertAll(from, to, input, blockFrames) == output) << blockFrames;
    }
}

TEST(SampleRateConverter, LosesNothingOfAStreamShorterThanTheFilter) {
    for (const auto& [from, to] : {std::pair{8000, 48000}, {44100, 48000}, {48000, 8000}, {48000, 100}}) {
        for (const int frames : {1, 2, 15, 17, 100, 1000}) {
            SCOPED_TRACE(testing::Message() << frames << " frames from " << from << " to " << to);
            const Samples output = convertAll(from, to, Samples(2 * frames, 1000), 1);
            // The length is rounded to the nearest frame: 1 frame from 8000 to 48000 gives 6, and
            // 100 frames from 48000 to 100 give 0.21, so none. The check of the values then passes
            // on an empty output.
            EXPECT_NEAR(output.size() / 2.0, 1.0 * frames * to / from, 0.5);
            // Constant input has to stay constant to within 1 percent up to both ends, without
            // fading in or out.
            EXPECT_THAT(output, Each(testing::AllOf(testing::Gt(990), testing::Lt(1010))));
        }
    }
}

TEST(SampleRateConverter, PassesEqualRatesUnchangedAndCarriesWhatExceedsAChunk) {
    const Samples input = tones(44101, 5 * kMaxFrames + 5);
    // Each full block exceeds a chunk by more than a whole chunk, so the rest piles up in the
    // converter until drain hands it out.
    EXPECT_TRUE(convertAll(48000, 48000, input, 2 * kMaxFrames + 1) == input);

    for (const int to : {48000, 44100}) {
        const auto converter = stereo(48000, to);
        // Three chunks' worth of input. At equal rates that is three full chunks, and at 44100 Hz
        // it is two full ones and a third of about 0.76.
        EXPECT_EQ(converter->convert(input.data(), 3 * kMaxFrames * 4, kAnyAcmod)->getSize(), kMaxFrames * 4);
        EXPECT_EQ(converter->drain()->getSize(), kMaxFrames * 4);
        // Once draining has begun, new input is refused until drain has returned null. The third
        // chunk must survive the refused call.
        EXPECT_THROW(converter->convert(input.data(), 4, kAnyAcmod), CInvalidObjectStateError);
        EXPECT_TRUE(converter->drain());
        EXPECT_FALSE(converter->drain());
        // Time runs on over a finished drain: 3 * kMaxFrames frames at 48000 Hz are 6 seconds,
        // with 96000 frames to a chunk.
        EXPECT_DOUBLE_EQ(converter->convert(input.data(), 4, kAnyAcmod)->getTimestamp(), 6.0);
    }
}

TEST(SampleRateConverter, ConvertsWidthsByWayOf16BitsAndIgnoresAPartialFrame) {
    const struct {
        int from;
        int to;
        Bytes input;
        Bytes expected;
    } cases[] = {
        {1, 2, {0, 128, 255}, {0, 0x80, 0, 0, 0, 0x7F}},
        {3, 2, {0xFF, 0xFF, 0x7F, 1, 2, 3, 9, 9}, {0xFF, 0x7F, 2, 3}},
        {4, 2, {0, 0, 0, 0x80, 1, 2, 3, 4}, {0, 0x80, 3, 4}},
        {2, 1, {0, 0x80, 0, 0, 0xFF, 0x7F}, {0, 127, 254}},
        {2, 3, {1, 0x82, 3, 4}, {0, 1, 0x82, 0, 3, 4}},
        {2, 4, {1, 0x82, 9}, {0, 0, 1, 0x82}},
        {2, 2, {9}, {}},
    };
    for (const auto& [from, to, input, expected] : cases) {
        // Shifted by one byte, so the samples do not start at an address aligned for their width.
        Bytes unaligned(input.size() + 1);
        std::ranges::copy(input, unaligned.begin() + 1);
        const auto converter = createObject<CSampleRateConverter>(8000, 1, from, 8000, 1, to, nullptr);
        const Chunk chunk = converter->convert(&unaligned[1], static_cast<int>(input.size()), kAnyAcmod);
        EXPECT_EQ(contentOf<uint8_t>(chunk), expected) << from << " to " << to;
    }
}

TEST(SampleRateConverter, MapsChannelsByAcmodAndTimesChunksFromTheStartTime) {
    const auto converter = createObject<CSampleRateConverter>(100, 3, 1, 100, 6, 2, nullptr);
    const Bytes frame{129, 130, 131};
    // The bytes less 128 and times 256 are 256, 512 and 768. With acmod 4 the third channel goes
    // to both of the last two outputs, and the two in the middle stay silent.
    EXPECT_THAT(contentOf<int16_t>(converter->convert(frame.data(), 3, 4)), ElementsAre(256, 512, 0, 0, 768, 768));
    EXPECT_FALSE(converter->hasStartTime());

    converter->setStartTime(7.5);
    EXPECT_TRUE(converter->hasStartTime());
    // A call without data yields one second of silence, here 100 frames of 6 channels. It starts
    // at 7.5 despite the frame converted before, and it counts, so the next chunk starts at 8.5.
    const Chunk silence = converter->convert(nullptr, 0, kAnyAcmod);
    EXPECT_EQ(silence->getTimestamp(), 7.5);
    EXPECT_EQ(contentOf<int16_t>(silence), Samples(600, 0));
    EXPECT_EQ(converter->convert(frame.data(), 3, kAnyAcmod)->getTimestamp(), 8.5);
}

TEST(SampleRateConverter, RefusesWhatItCannotConvert) {
    // Rate, channels and bytes per sample of the source, then the same of the target.
    const std::pair<std::array<int, 6>, const char*> cases[] = {
        {{8000, 1, 5, 8000, 1, 2}, "CSampleRateConverter: could not convert samples to short SrcBytesPerSample 5"},
        {{8000, 1, 0, 8000, 1, 2}, "SrcBytesPerSample 0"},
        {{8000, 5, 2, 8000, 1, 2}, "CSampleRateConverter: no suitable ChannelConversion found for 5 -> 1"},
        {{8000, 0, 2, 8000, -1, 2}, "0 -> -1"},
        {{8000, 1, 2, 8000, 1, 0}, "samples of 0 bytes"},
        {{0, 1, 2, 0, 1, 2}, "0 Hz -> 0 Hz"},
        {{8000, 1, 2, -1, 1, 2}, "8000 Hz -> -1 Hz"},
        {{1, 1, 2, 48000, 1, 2}, "1 Hz -> 48000 Hz"},
        {{INT32_MAX, 1, 2, INT32_MAX, 1, 2}, "2147483647 Hz"},
    };
    for (const auto& [f, text] : cases) {
        // The constructor accepts all of these. The error comes from convert, even without input,
        // and leaves nothing to drain.
        const auto converter = createObject<CSampleRateConverter>(f[0], f[1], f[2], f[3], f[4], f[5], nullptr);
        EXPECT_THAT([&] { converter->convert(nullptr, 0, kAnyAcmod); }, throwsError<CError>(HasSubstr(text)));
        EXPECT_FALSE(converter->drain());
    }
    const auto spreading = createObject<CSampleRateConverter>(8000, 1, 2, 8000, 6, 2, nullptr);
    const int16_t sample = 0;
    EXPECT_THROW(spreading->convert(&sample, -2, kAnyAcmod), CInvalidArgError);
    // Spread over 6 channels this would take about 12.9 billion bytes, more than an int can hold.
    // The refusal has to come before the input is read, as there is just one sample behind the
    // pointer.
    EXPECT_THROW(spreading->convert(&sample, INT32_MAX, kAnyAcmod), COutOfmemoryException);
}

struct CFailingManager : CObject, virtual IMemoryManager {
    P<IMemoryBlock> getMemoryBlock(int size) override {
        // The flag is cleared before the throw, so a repeated request succeeds.
        if (std::exchange(failNext, false))
            throw std::bad_alloc();
        return makeMemoryBlock(size);
    }
    void purge() override {}
    uint32_t getCachedBytes() const override { return 0; }

    bool failNext = false;
};

TEST(SampleRateConverter, ACallCanBeRepeatedAfterTheMemoryManagerFailed) {
    const auto manager = createObject<CFailingManager>();
    const Samples input = tones(44100, 3000);
    int failures = 0;
    // Makes the first memory request of a call fail and then repeats the call with the same
    // arguments. A second failure would escape to the test.
    const auto failOnce = [&](const std::function<Chunk()>& call) {
        manager->failNext = true;
        try {
            return call();
        } catch (const std::bad_alloc&) {
            ++failures;
            return call();
        }
    };
    EXPECT_TRUE(convertAll(44100, 48000, input, 1000, manager, failOnce) == convertAll(44100, 48000, input, 1000));
    // Three blocks and the one chunk from drain each fail once. The last drain returns null
    // without asking for memory.
    EXPECT_EQ(failures, 4);
}

} // namespace
} // namespace zel2::samplerateconverter
