/*
 * Makes sound files with ffmpeg, reads them through the source and checks the samples, their
 * timestamps and the seeks. Lossless files must match ffmpeg's own decoding; lossy ones are judged
 * by length and pitch, or against an unbroken read of the same file. Without a limit, readAll()
 * leaves a source at its end, so a test that goes on with the same source seeks or reopens it
 * first.
 */
#include "tests/plugin/sound/Signals.h"

namespace zel2::common {
namespace {

using testing::HasSubstr;

using Samples = ThreadingTest;
INSTANTIATE_THREADING_TESTS(Samples);

TEST_P(Samples, LosslessFilesComeOutSampleForSampleAlsoAfterSeeks) {
    ffmpeg(folder, noiseInput(3.0125) +
                       "a.wav -sample_fmt s16 -c flac a.flac -c pcm_s24le b.wav -c pcm_f32le c.wav "
                       "-c pcm_s16le a.mov -c pcm_s16le a.avi -c pcm_s16le a.mka -c flac a.ogg");
    for (const std::string name : {"a.wav", "a.flac", "b.wav", "c.wav", "a.mov", "a.avi", "a.mka", "a.ogg"}) {
        SCOPED_TRACE(name);
        const std::string expected = ffmpeg(folder, "-i " + name + " -f s16le -");
        const TestSource source = openSource(name, kReadAudio);
        const Recording all = readAll(source);
        EXPECT_TRUE(isSame(all.pcm(), expected));
        EXPECT_TRUE(isGapless(all));
        EXPECT_TRUE(source->isEndOfStream());
        if (name == "a.mka")
            continue; // its timestamps are whole milliseconds
        // Jumps back and forth; each seek also starts from the end of the stream, where readAll()
        // left the source.
        for (const double target : {2.5, 0.125, 3.0, 0.0}) {
            source->seek(target);
            const Recording rest = readAll(source);
            EXPECT_TRUE(isSame(rest.pcm(), expected.substr(std::lround(target * kBytesPerSecond)))) << target;
            EXPECT_TRUE(isGapless(rest, target));
        }
        // A seek past the end is no error: the next chunk is simply null.
        source->seek(60);
        EXPECT_FALSE(source.audio->getNextAudioChunk());
    }
}

TEST_P(Samples, LossyCodecsKeepLengthAndPitchInEveryOutputFormat) {
    ffmpeg(folder, toneInput(1000, 1, 44100) +
                       "-ac 2 a.m4a -ac 2 a.aac -ac 2 a.mp3 -ac 2 -c libvorbis a.ogg -ac 2 a.mp2 "
                       "-ac 2 a.wma -ac 2 a.ac3 -ac 6 six.ac3 -ac 6 six.m4a -ac 1 mono.mp3");
    for (const std::string name :
         {"a.m4a", "a.aac", "a.mp3", "a.ogg", "a.mp2", "a.wma", "a.ac3", "six.ac3", "six.m4a", "mono.mp3"}) {
        // One byte is one mono sample, so 44100 bytes are a second.
        const double length = static_cast<double>(ffmpeg(folder, "-i " + name + " -ac 1 -f u8 -").size()) / 44100;
        for (const auto& [rate, channels] : {std::pair(44100, 2), {48000, 2}, {8000, 1}}) {
            SCOPED_TRACE(name + " at " + std::to_string(rate));
            const Recording all = readAll(
                openSource(name, kReadAudio, {.nSampleRate = rate, .nChannels = channels, .nBytesPerSample = 2}));
            EXPECT_NEAR(secondsOf(all, rate * channels * 2), length, 1.5 / rate);
            EXPECT_NEAR(pitchOf(samplesOf(all.pcm(), channels), rate), 1000, 3);
            // Counts from the first chunk's own time, as a lossy stream need not begin at 0.
            EXPECT_TRUE(isGapless(all, all.chunks.at(0).time, rate * channels * 2));
        }
    }
}

// The decoders need the packets before the target: without them a seek begins with a fade or a click.
TEST_P(Samples, CompressedStreamsResumeAtTheVerySampleAfterASeek) {
    // The pitch climbs from about 143 Hz to 1860 Hz over the six seconds, so samples from a wrong
    // place do not match.
    ffmpeg(folder, "-f lavfi -i 'aevalsrc=sin(900*t*(t+1))/2:s=44100:d=6' -ac 2 a.wav");
    ffmpeg(folder, "-i a.wav a.m4a a.aac -q:a 4 a.mp3 -c libvorbis a.ogg -c flac a.oga a.ac3 a.mp2 a.ts a.mpg");
    for (const char* name : {"a.m4a", "a.aac", "a.mp3", "a.ogg", "a.oga", "a.ac3", "a.mp2", "a.ts", "a.mpg"}) {
        const TestSource source =
            openSource(name, kReadAudio, {.nSampleRate = 44100, .nChannels = 2, .nBytesPerSample = 2});
        // The reference is the same file decoded without a seek, which keeps the codec's own
        // losses out of the comparison.
        const std::vector<int16_t> all = samplesOf(readAll(source).pcm());
        for (const double target : {5.2, 0.5, 3.0, 0.0}) {
            SCOPED_TRACE(name + (" at " + std::to_string(target)));
            source->seek(target);
            const Recording next = readAll(source, 4);
            ASSERT_TRUE(isGapless(next, target, 44100 * 4));
            const auto isClose = [](int a, int b) { return std::abs(a - b) < 300; };
            const std::vector<int16_t> samples = samplesOf(next.pcm());
            // The index counts samples of one channel: 0.5 seconds is element 22050.
            EXPECT_TRUE(std::equal(samples.begin(), samples.end(), all.begin() + std::lround(target * 44100), isClose));
        }
    }
}

TEST_P(Samples, AStartTimeShiftsTheSamplesAndTheSeeks) {
    ffmpeg(folder, noiseInput(2) + "a.wav");
    const std::string expected = ffmpeg(folder, "-i a.wav -f s16le -");
    const TestSource source = createSource("a.wav", kReadAudio);
    // Has to come between createSource() and open(), so openSource() does not serve here.
    source->setStartTime(0.5);
    source->open();
    for (int round = 0; round < 2; ++round) {
        const Recording all = readAll(source);
        EXPECT_TRUE(isSame(all.pcm(), expected.substr(kBytesPerSecond / 2)));
        EXPECT_TRUE(isGapless(all));
        source->seek(0);
    }
    // Counts from the start time: 0.5 + 0.5 is one second into the file.
    source->seek(0.5);
    EXPECT_TRUE(isSame(readAll(source).pcm(), expected.substr(kBytesPerSecond)));
}

TEST_P(Samples, AnEstimatedDurationEndsNothing) {
    // The bit rate of the noise, from which FFmpeg reckons, is far above that of the silence after it.
    ffmpeg(folder, noiseInput(2) + "-af apad=pad_dur=6 -q:a 2 -write_xing 0 a.mp3");
    const TestSource source = openSource("a.mp3", kReadAudio);
    // The file lasts 2 + 6 = 8 seconds. The test needs an estimate below 6, so that both the full
    // read and the seek to 7 go past it.
    ASSERT_LT(source->getDuration(), 6);
    EXPECT_NEAR(secondsOf(readAll(source)), 8, 0.06);
    source->seek(7);
    EXPECT_NEAR(secondsOf(readAll(source)), 1, 0.06);
}

TEST_P(Samples, RateAndChannelsMayChangeInMidStream) {
    for (const std::string format : {"adts", "mp2", "ac3"}) {
        SCOPED_TRACE(format);
        // Bare streams can be joined end to end, so the decoder meets the new rate and channel
        // count in the middle.
        folder.write("joined", ffmpeg(folder, toneInput(500, 1.024, 32000) + "-ac 1 -f " + format + " -") +
                                   ffmpeg(folder, toneInput(2000, 1.024) + "-ac 2 -f " + format + " -"));
        const Recording all = readAll(openSource("joined", kReadAudio));
        EXPECT_TRUE(isGapless(all));
        ASSERT_NEAR(secondsOf(all), 2.09, 0.05);
        const std::vector<int16_t> samples = samplesOf(all.pcm());
        // The first and the last second lie within their own tones, as each tone lasts 1.024
        // seconds.
        EXPECT_NEAR(pitchOf(std::span(samples).first(48000)), 500, 3);
        EXPECT_NEAR(pitchOf(std::span(samples).last(48000)), 2000, 3);
    }
}

TEST_P(Samples, AnotherStreamCanBeSelectedBeforeOrAfterOpening) {
    // The -map order makes the video stream 0, the 500 Hz tone 1 and the 2000 Hz tone 2.
    ffmpeg(folder,
           toneInput(500, 2) + toneInput(2000, 2, 32000) + videoInput(2) +
               "-map 2 -map 0 -map 1 -c:v mpeg4 -c:a:0 flac -c:a:1 pcm_s16le -metadata:s:a:1 language=fin a.mkv");
    const TestSource source = createSource("a.mkv", kReadBoth);
    source.audio->selectAudioStream(2);
    source->open();
    EXPECT_NEAR(pitchOf(samplesOf(readAll(source).pcm())), 2000, 3);

    // Closing drops the selection: the first sound is back afterwards.
    source->close();
    source->open();
    const P<IAudioStreamInfos> infos = source.audio->getAudioStreamInfos();
    ASSERT_EQ(infos->getCount(), 2);
    EXPECT_EQ(infos->getAt(0)->getLanguage(), "");
    EXPECT_EQ(infos->getAt(1)->getLanguage(), "fin");
    const Recording before = readAll(source, 24);
    EXPECT_NEAR(pitchOf(samplesOf(before.pcm())), 500, 10);
    // 0 is the video, and -1 and 3 do not exist.
    for (const int index : {-1, 0, 3})
        EXPECT_THROW(source.audio->selectAudioStream(index), CZELError);

    // Switches while reading: the new sound must take over at the time where the old one stopped,
    // and the pictures must still add up to 50.
    source.audio->selectAudioStream(infos->getAt(1)->getStreamIndex());
    const Recording after = readAll(source);
    EXPECT_NEAR(pitchOf(samplesOf(after.pcm())), 2000, 5);
    EXPECT_TRUE(isGapless(after, secondsOf(before)));
    EXPECT_NEAR(secondsOf(before) + secondsOf(after), 2, 0.002);
    EXPECT_EQ(before.pictures.size() + after.pictures.size(), 50u);

    source->close();
    // While the source is closed, the index is accepted unchecked; open() then refuses the video
    // stream and leaves the source closed.
    source.audio->selectAudioStream(0);
    EXPECT_THROW(source->open(), CZELError);
    EXPECT_FALSE(source->isOpen());
}

TEST_P(Samples, AnOutputFormatThatCannotBeMadeIsAnError) {
    ffmpeg(folder, toneInput(500, 0.2) + "a.wav");
    for (const auto field : {&SourceOptions::nSampleRate, &SourceOptions::nChannels, &SourceOptions::nBytesPerSample}) {
        for (const int value : {0, -1, INT_MAX}) {
            // Spoils one field at a time and leaves the others valid.
            SourceOptions options = kStereo48k;
            options.*field = value;
            EXPECT_THROW(readAll(openSource("a.wav", kReadAudio, options)), CException) << value;
        }
    }
    // Five channels pass the opening; the error comes only with reading.
    const TestSource source =
        openSource("a.wav", kReadAudio, {.nSampleRate = 8000, .nChannels = 5, .nBytesPerSample = 2});
    EXPECT_THAT([&] { readAll(source); }, throwsError<CError>(HasSubstr("ChannelConversion found for 1 -> 5")));
}

} // namespace
} // namespace zel2::common
