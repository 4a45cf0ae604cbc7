/*
 * Feeds generated tones to the plugin's audio writer and checks what ends up in the files. Two
 * tests write a batch of files, let a single ffmpeg run decode them to raw samples and compare
 * these with tones computed afresh. The other two look mainly at file sizes, which show when bytes
 * reach the disk and which bit rate was in force.
 */
#include "tests/plugin/encoder/EncoderFixture.h"

namespace zel2::common {
namespace {

using AudioEncoding = EncoderTest;

FormatOptions pcmOptions(int width, int channels) {
    return with(&FormatOptions::nBytesPerSample, width, with(&FormatOptions::nChannels, channels));
}

TEST_F(AudioEncoding, AWavHoldsTheUpper16BitsOfEverySample) {
    // 20'001 is 19 frames of 1024 plus 545 samples, or 200 frames of 100 plus one, so those cases
    // end in a short frame.
    constexpr int kCount = 20'001;
    const struct {
        int width, channels, frameSize;
    } cases[] = {{1, 1, 0}, {2, 2, 1024}, {2, 6, INT_MAX}, {3, 5, 0}, {4, 3, 100}};
    std::vector<std::string> names, expected;
    for (const auto [width, channels, frameSize] : cases) {
        const FormatOptions options = with(&FormatOptions::nPcmFrameSize, frameSize, pcmOptions(width, channels));
        const std::string pcm = tonesOf(kCount, options);
        names.push_back(std::to_string(channels) + ".wav");
        // The added bytes are one short of a sample for every channel and must be dropped, since
        // the expected data leaves them out: 14 bytes for width 3 with 5 channels. The handle is a
        // temporary, so its release has to finish the file.
        writePcm(open(names.back(), options), pcm + std::string(width * channels - 1, 'x'));

        std::string& upper = expected.emplace_back();
        // Samples are little-endian, so the upper 16 bits are the last two bytes. 8-bit samples
        // are unsigned around 0x80: 0xC0 becomes the bytes 00 40, which is 0x4000.
        for (size_t end = width; end <= pcm.size(); end += width)
            upper += width == 1 ? std::string{'\0', static_cast<char>(pcm[end - 1] ^ 0x80)} : pcm.substr(end - 2, 2);
    }
    decodeAll(names, "-f s16le");
    EXPECT_EQ(tavo::decodingWarnings(folder, names), "");
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(folder.read(names[i] + ".raw") == expected[i]) << names[i];
}

TEST_F(AudioEncoding, CompressedFilesHoldTheSoundToItsEnd) {
    // Just short of a whole number of frames for each codec, so that padding the last one does not cover its delay.
    constexpr int kCount = 18'432 - 5;
    // 18'432 is 18 AAC frames of 1024, 12 AC-3 frames of 1536 or 16 MP2 frames of 1152.
    const struct {
        const char* extension;
        int delay; // that a player cannot know of
        std::vector<std::pair<int, int>> widthsAndChannels;
    } codecs[] = {{"aac", 1024, {{1, 1}, {2, 2}, {3, 2}, {4, 5}}},
                  {"m4a", 0, {{1, 2}, {2, 6}, {4, 1}}},
                  {"ac3", 256, {{1, 3}, {2, 6}, {3, 2}, {4, 5}}},
                  {"mp2", 481, {{1, 2}, {2, 1}, {4, 2}}},
                  {"wma", 0, {{1, 2}, {2, 2}, {4, 1}}},
                  {"wmaffmpeg", 0, {{2, 2}}}};
    std::vector<std::string> names;
    std::vector<std::pair<int, int>> delaysAndChannels;
    for (const auto& codec : codecs) {
        for (const auto& [width, channels] : codec.widthsAndChannels) {
            const FormatOptions options =
                with(&FormatOptions::nAudioBitRate, 96 * channels, pcmOptions(width, channels));
            names.push_back(std::to_string(width) + '.' + codec.extension);
            delaysAndChannels.emplace_back(codec.delay, channels);
            const P<IFormat> format = open(names.back(), options);
            writePcm(format, tonesOf(kCount, options));
            format->close();
        }
    }

    decodeAll(names, "-f f32le");
    EXPECT_EQ(tavo::decodingWarnings(folder, names), "");
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const auto [delay, channels] = delaysAndChannels[i];
        const std::string bytes = folder.read(names[i] + ".raw");
        const std::span samples(reinterpret_cast<const float*>(bytes.data()), bytes.size() / sizeof(float));
        const int count = static_cast<int>(samples.size()) / channels - delay;
        EXPECT_LT(count, kCount + 4096);
        EXPECT_GE(count, kCount);
        // The last window below reads up to sample delay + kCount, which would lie past the end of
        // a shorter file.
        if (count < kCount)
            continue;
        for (const int from : {0, kCount / 2, kCount - 400}) {
            double squares = 0;
            for (int at = from * channels; at < (from + 400) * channels; ++at)
                squares += std::pow(samples[delay * channels + at] - toneAt(at / channels, at % channels), 2);
            // Silence would not pass: a sine of amplitude 0.5 has an RMS of about 0.35 over whole
            // periods.
            EXPECT_LT(std::sqrt(squares / (400 * channels)), 0.08) << "from sample " << from;
        }
    }
}

TEST_F(AudioEncoding, AFrameIsEncodedOnlyOnceMoreBytesThanItHoldsWait) {
    // Without a frame size of its own, PCM takes frames of 192000 bytes, which the container's buffer passes straight
    // on.
    constexpr int kFrameBytes = 192'000;
    const FormatOptions options = pcmOptions(2, 2);
    const P<IFormat> format = open("held.wav", options);
    const auto writeFrame = [&] {
        audio(format)->writeAudio(
            createObject<zel2::audio::CAudioChunk>(0, guarded(std::string(kFrameBytes, '\x11'))).get());
        return std::filesystem::file_size(folder.path("held.wav"));
    };
    EXPECT_LT(writeFrame(), kFrameBytes);
    // The second frame pushes out the first and waits in its place, so between one and two frames
    // are on disk until close() writes the rest.
    const uintmax_t size = writeFrame();
    EXPECT_GE(size, kFrameBytes);
    EXPECT_LT(size, 2 * kFrameBytes);
    format->close();
    EXPECT_GE(folder.read("held.wav").size(), 2 * kFrameBytes);
    EXPECT_EQ(tavo::decodingWarnings(folder, {"held.wav"}), "");
}

TEST_F(AudioEncoding, ANewBitRateAppliesAtTheNextOpen) {
    const P<IFormat> format = open("a.ac3");
    audio(format)->setBitRate(96'000);
    // The file already open keeps 192 kbit/s, where an AC-3 frame of 1536 samples at 48 kHz takes
    // 192'000 * 0.032 / 8 = 768 bytes. After the reopening it is 96 kbit/s and 384 bytes. 1000
    // samples fit into one frame.
    for (const size_t frameBytes : {768, 384}) {
        writePcm(format, tonesOf(1000));
        format->close();
        EXPECT_EQ(folder.read("a.ac3").size(), frameBytes);
        format->open();
    }
}

} // namespace
} // namespace zel2::common
