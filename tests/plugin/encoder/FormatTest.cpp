/*
 * Takes formats through creating, opening, writing and closing, in the right order and in wrong
 * ones, and checks the errors and the state of the file afterwards. Failures come from odd
 * options, from a mask of codecs in the host, from a simulated full disk and from a hooked Windows
 * call. Most of these tests use one helper that opens, writes and closes. The last two tests need
 * no file: they check the rates and quantizer limits that the options lead to, before any encoder
 * is opened.
 */
#include <windows.h>

#include "plugin/encoder/EncoderSettings.h"
#include "plugin/ffmpeg/CodecContext.h"
#include "tests/plugin/encoder/EncoderFixture.h"
#include "tests/support/DiskFault.h"

namespace zel2::common {
namespace {

using testing::ContainsRegex;

class Format : public EncoderTest {
protected:
    // An exception from a write skips close(), so the caller's release of the format has to clean
    // up. The input is made from kOptions, whatever options the format itself was created with.
    void encode(const P<IFormat>& format, bool isVideo, int pictures = 8, int samples = 20'000) const {
        format->open();
        if (isVideo)
            writeWaves(format, pictures);
        else
            writePcm(format, tonesOf(samples));
        format->close();
    }
};

TEST_F(Format, AnswersOnlyForItsKindAndWritesOnlyWhileOpen) {
    const auto wrongFormat = throwsError<CZELError>("call to CFFmpegFormat failed - wrong format");
    EXPECT_FALSE(create("a.wav", kOptions, kReadBoth));
    EXPECT_THAT([&] { audio(create("a.wav", kOptions, kWriteAudio | 0x20))->getChannels(); }, wrongFormat);

    // Writing fails before open() and after close(). Closing a format that was never opened does
    // nothing and must not create the file.
    const P<IFormat> sound = create("a.wav", kOptions, kWriteAudio);
    EXPECT_EQ(audio(sound)->getSampleRate(), 48000);
    EXPECT_THROW(writePcm(sound, "1234"), CZELError);
    sound->close();
    EXPECT_FALSE(folder.exists("a.wav"));
    sound->open();
    EXPECT_THAT([&] { writeWaves(sound, 1); }, wrongFormat);
    EXPECT_THROW(audio(sound)->writeAudio(nullptr), CZELError);
    sound->close();
    EXPECT_THROW(writePcm(sound, "1234"), CZELError);

    const P<IFormat> pictures = create("a.avi", kOptions, kWriteAudio); // the extension has the last word
    pictures->open();
    EXPECT_TRUE(pictures->isOpen());
    EXPECT_EQ(video(pictures)->getOptions()->nWidth, kOptions.nWidth);
    EXPECT_THAT([&] { writePcm(pictures, "1234"); }, wrongFormat);
    pictures->close();
    // A second close() has to be harmless.
    pictures->close();
    EXPECT_FALSE(pictures->isOpen());
    EXPECT_THROW(writeWaves(pictures, 1), CZELError);
}

TEST_F(Format, OpeningAgainStartsAfresh) {
    encode(create("once.avi"), true);
    const P<IFormat> format = open("twice.avi");
    // Three pictures are written and the format is not closed: encode() opens it again straight
    // away. With two B-frames the encoder may still hold some of these pictures, and neither they
    // nor their times may leak into the new file, which has to match the other byte for byte.
    writeWaves(format, 3);
    encode(format, true);
    EXPECT_EQ(folder.read("twice.avi"), folder.read("once.avi"));
    EXPECT_EQ(tavo::decodingWarnings(folder, {"twice.avi"}), "");
}

TEST_F(Format, AFailedOpenSaysWhyAndLeavesAnEmptyFile) {
    const auto zeroed = FormatOptions();
    const struct {
        const char* name;
        FormatOptions options;
        // A regular expression, to be found anywhere in the error's text.
        const char* message;
        // The codecs that the host allows. ~kCodecPcm takes away PCM alone, while kCodecH264
        // leaves nothing else.
        uint64_t mask = kAllCodecs;
    } cases[] = {
        {"a.xyz", kOptions, "could not find output format for .*a.xyz"},
        {"a.wav", kOptions, "could not find output format", ~uint64_t{kCodecPcm}},
        {"a.mp4", kOptions, "codec not supported by format", kCodecH264},
        {"a.wmv", kOptions, "codec not supported by format"},
        {"a.dvd", kOptions, "codec not supported by format"},
        {"a.m4v", kOptions, "CFFmpegFormat could not find encoder"},
        {"a.ac3", with(&FormatOptions::nChannels, 4), "unknown channel layout"},
        {"a.mp2", with(&FormatOptions::nBytesPerSample, 3), "sample sizes of 24bit are not allowed"},
        {"a.wav", zeroed, "sample sizes of 24bit are not allowed"},
        {"a.mp2", with(&FormatOptions::nChannels, 6), "could not open codec"},
        {"a.avi", zeroed, "could not open codec"},
        {"a.avi", with(&FormatOptions::nVideoBitRate, 9), "could not open codec"},
        {"a.avi", with(&FormatOptions::nQMin, 40, with(&FormatOptions::nQMax, 50)), "could not open codec"},
        {"a.m2v", with(&FormatOptions::nMpeg2Profile, 100), "could not open codec"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        host->codecMask = each.mask;
        // The old content shows that even a failed open() empties the file; without it, the check
        // for an empty file could not tell truncation from a file that was empty before.
        folder.write(each.name, "old");
        const P<IFormat> format = create(each.name, each.options);
        EXPECT_THAT([&] { format->open(); }, throwsError<CZELError>(ContainsRegex(each.message)));
        EXPECT_FALSE(format->isOpen());
        // Closing after a failed open() must not throw, as nothing here would catch it.
        format->close();
        EXPECT_EQ(folder.read(each.name), "");
    }
}

// FFmpeg aborts the process where it meets what it did not expect.
TEST_F(Format, AbsurdOptionsWorkOrGiveAnError) {
    using O = FormatOptions;
    // Changes one field at a time and makes a new format for each value. The pictures and the
    // sound still follow kOptions, so a format that opens at another width is given pictures of
    // 100x76. CZELError is an accepted outcome; another exception would fail the test.
    const auto tryEach = [&](const char* name, bool isVideo, const O& base,
                             std::initializer_list<int32_t O::*> fields) {
        for (const auto field : fields) {
            for (const int value : {INT_MIN, -1, 0, 1, 10, 1000, 100'000, INT_MAX}) {
                const P<IFormat> format = create(name, with(field, value, base));
                try {
                    encode(format, isVideo, 4, 3000);
                } catch (const CZELError&) {
                }
            }
        }
    };
    // Gives the fields that work in pairs a sensible partner, so that one value at a time is
    // absurd: nAspectNum is tried over a denominator of 1, nQMin below a maximum of 31.
    const O limited = with(&O::nQMin, 2, with(&O::nQMax, 31, with(&O::nAspectNum, 1, with(&O::nAspectDen, 1))));
    for (const char* name : {"a.mp4", "a.mpg", "a.ts"}) {
        tryEach(name, true, limited,
                {&O::nWidth, &O::nHeight, &O::nGopSize, &O::nMaxBFrames, &O::nVideoBitRate, &O::nRcBufferSize,
                 &O::nTimeBaseNum, &O::nTimeBaseDen, &O::nAspectNum, &O::nQMin, &O::nQMax});
        tryEach(name, true, with(&O::bVideoVbr, true), {&O::nVideoBitRate, &O::nVideoMinRate, &O::nVideoMaxRate});
    }
    for (const char* name : {"a.wav", "a.m4a", "a.ac3", "a.mp2", "a.wma"})
        tryEach(name, false, kOptions, {&O::nSampleRate, &O::nChannels, &O::nBytesPerSample, &O::nAudioBitRate});
}

TEST_F(Format, AFullDiskIsNeverASuccess) {
    const struct {
        const char* name;
        bool isVideo;
        FormatOptions options = kOptions;
    } cases[] = {{"a.avi", true},  {"a.mp4", true},  {"a.mkv", true},
                 {"a.mpg", true},  {"a.ts", true},   {"a.m2v", true, with(&FormatOptions::nTwoPass, 1)},
                 {"a.wav", false}, {"a.m4a", false}, {"a.wma", false}};
    for (const auto& each : cases) {
        // Halves the steps on the way to the very last byte.
        for (int allowed = 0, step = 8192; step > 0;) {
            SCOPED_TRACE(each.name + (" after " + std::to_string(allowed)));
            // Declared before the format, so it outlives it: whatever the format still writes on
            // its release meets the same full disk.
            const DiskFault fault(DiskFault::kWriting, allowed + step - 1);
            const P<IFormat> format = create(each.name, each.options);
            bool threw = false;
            try {
                encode(format, each.isVideo, 8, 8000);
            } catch (const CError&) {
                threw = true;
            }
            // Holds in both directions: an error that was swallowed fails here, and so does an
            // exception without a fault. The try block covers close() too, where buffered data and
            // trailers are written.
            ASSERT_EQ(threw, fault.hasStruck());
            threw ? allowed += step : step /= 8;
        }
    }
}

// Has the signature of SetFilePointerEx, whose place it takes, and fails the way Windows does,
// with FALSE and an error code set.
BOOL WINAPI failToSeek(HANDLE, LARGE_INTEGER, LARGE_INTEGER*, DWORD) {
    SetLastError(ERROR_SEEK);
    return FALSE;
}

TEST_F(Format, AFailedCloseThrowsAndStillReleasesTheFile) {
    const P<IFormat> format = open("a.wav");
    writePcm(format, tonesOf(30'000));
    // Hooked only after the writing, so that close() is what meets the failure: a WAV file gets
    // its sizes filled in at the end, which means seeking back to the header.
    const ImportHook hook(kPluginDll, "SetFilePointerEx", failToSeek);
    EXPECT_THROW(format->close(), CError);
    EXPECT_FALSE(format->isOpen());
    EXPECT_NO_THROW(folder.read("a.wav"));
}

TEST(EncoderSettings, TheRateLimitsFollowTheOptions) {
    // The context is never opened, so the numbers are those that applyVideoOptions() set and not
    // what an encoder made of them. They come as bit rate, minimum, maximum and lowest quantizer.
    const auto limitsOf = [](const FormatOptions& options, AVCodecID codec = AV_CODEC_ID_MPEG4) {
        const ffmpeg::CodecContextPtr context(avcodec_alloc_context3(avcodec_find_encoder(codec)));
        ffmpeg::applyVideoOptions(*context, options);
        return std::vector<int64_t>{context->bit_rate, context->rc_min_rate, context->rc_max_rate, context->qmin};
    };
    // The same options are changed step by step, so each expectation builds on the ones before. At
    // a constant rate the 1'000'000 of kOptions becomes 900'000 in all three places, the minimum
    // of 200'000 is ignored, and so is nQMin without its partner. With a variable rate nVbrQMin
    // counts, and the maximum is the full 1'000'000 until nVideoMaxRate gives another.
    FormatOptions options = with(&FormatOptions::nMaxBFrames, 0);
    options.nQMin = 5; // without nQMax
    options.nVbrQMin = 7;
    options.nVideoMinRate = 200'000;
    EXPECT_THAT(limitsOf(options), testing::ElementsAre(900'000, 900'000, 900'000, 2));
    options.bVideoVbr = true;
    EXPECT_THAT(limitsOf(options), testing::ElementsAre(900'000, 200'000, 1'000'000, 7));
    options.nVideoMaxRate = 3'000'000;
    EXPECT_THAT(limitsOf(options), testing::ElementsAre(900'000, 200'000, 3'000'000, 7));

    // MPEG-4 with B-frames goes without a minimum rate; the other codecs keep theirs.
    options.nMaxBFrames = 2;
    EXPECT_THAT(limitsOf(options), testing::ElementsAre(900'000, 0, 3'000'000, 7));
    EXPECT_THAT(limitsOf(options, AV_CODEC_ID_MPEG2VIDEO), testing::ElementsAre(900'000, 200'000, 3'000'000, 7));
    options.bVideoVbr = false;
    EXPECT_THAT(limitsOf(options), testing::ElementsAre(900'000, 0, 900'000, 2));
    for (const AVCodecID codec : {AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO})
        EXPECT_THAT(limitsOf(options, codec), testing::ElementsAre(900'000, 900'000, 900'000, 2));
}

// FFmpeg refuses a bit rate outside the minimum and the maximum.
TEST(EncoderSettings, TheRatesLieWithinTheHostsLimits) {
    constexpr int kNone = 0;
    constexpr AVCodecID kMpeg1 = AV_CODEC_ID_MPEG1VIDEO, kMpeg2 = AV_CODEC_ID_MPEG2VIDEO, kMpeg4 = AV_CODEC_ID_MPEG4;
    // With a variable rate the bit rate starts a tenth below the target of 1'000'000 and is raised
    // to a higher minimum, which is itself cut to the maximum. A minimum of 950'000 gives a bit
    // rate of 950'000; 3'000'000 under a maximum of 2'000'000 gives 2'000'000 three times. For
    // MPEG-4 with B-frames the minimum still raises the bit rate before it is reported as 0.
    const struct {
        bool isVbr;
        int minRate, maxRate;
        AVCodecID codec;
        int bFrames;
        std::vector<int64_t> expected; // bit rate, minimum, maximum
    } cases[] = {
        {true, 200'000, kNone, kMpeg2, 0, {900'000, 200'000, 1'000'000}},
        {true, 900'000, 3'000'000, kMpeg2, 0, {900'000, 900'000, 3'000'000}},
        {true, 950'000, kNone, kMpeg2, 0, {950'000, 950'000, 1'000'000}},
        {true, 1'000'000, 1'000'000, kMpeg2, 0, {1'000'000, 1'000'000, 1'000'000}},
        {true, 1'000'000, 1'000'000, kMpeg4, 0, {1'000'000, 1'000'000, 1'000'000}},
        {true, 1'000'000, 1'000'000, kMpeg4, 2, {1'000'000, 0, 1'000'000}},
        {true, 1'000'000, 1'000'000, kMpeg1, 2, {1'000'000, 1'000'000, 1'000'000}},
        // A minimum above the target
        {true, 1'200'000, kNone, kMpeg2, 0, {1'000'000, 1'000'000, 1'000'000}},
        {true, 1'200'000, 2'000'000, kMpeg2, 0, {1'200'000, 1'200'000, 2'000'000}},
        {true, 3'000'000, 2'000'000, kMpeg2, 0, {2'000'000, 2'000'000, 2'000'000}},
        // A maximum below the target is no maximum.
        {true, kNone, 500'000, kMpeg2, 0, {900'000, 0, 1'000'000}},
        {true, 1'000'000, 500'000, kMpeg2, 0, {1'000'000, 1'000'000, 1'000'000}},
        {true, -5, kNone, kMpeg2, 0, {900'000, 0, 1'000'000}},
        // Without a variable rate, the host's limits do not count.
        {false, 1'000'000, 1'000'000, kMpeg2, 0, {900'000, 900'000, 900'000}},
        {false, 200'000, 3'000'000, kMpeg4, 2, {900'000, 0, 900'000}},
    };
    for (const auto& [isVbr, minRate, maxRate, codec, bFrames, expected] : cases) {
        FormatOptions options = with(&FormatOptions::nMaxBFrames, bFrames);
        options.bVideoVbr = isVbr;
        options.nVideoMinRate = minRate;
        options.nVideoMaxRate = maxRate;
        const ffmpeg::VideoRates rates = ffmpeg::chooseVideoRates(options, codec);
        EXPECT_THAT((std::vector{rates.bitRate, rates.minRate, rates.maxRate}), testing::ElementsAreArray(expected))
            << isVbr << ' ' << minRate << ' ' << maxRate << ' ' << avcodec_get_name(codec) << ' ' << bFrames;
        // A tenth of the target in all cases, even where the minimum has raised the bit rate.
        EXPECT_EQ(rates.tolerance, 100'000);
    }
}

} // namespace
} // namespace zel2::common
