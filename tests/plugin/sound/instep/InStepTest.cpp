/*
 * Checks that a source hands out sound and pictures on one common clock, from the start and after
 * seeks. Each test has ffmpeg write a file into its folder, opens it as a source and reads the
 * streams it asked for. Flashes and beeps that were made to coincide are turned back into two
 * lists of times, so a shift between the streams shows as a difference between the lists. Other
 * tests pin what is delivered where sound is absent, and where a source ends when its streams
 * differ in length.
 */
#include "tests/plugin/sound/Signals.h"

namespace zel2::common {
namespace {

using testing::DoubleNear;
using testing::Pointwise;

using InStep = ThreadingTest;
INSTANTIATE_THREADING_TESTS(InStep);

// Four seconds, with a flash and a beep at 1, 2 and 3.
const std::string kFlashesAndBeeps =
    "-f lavfi -i \"color=s=32x32:d=4,drawbox=c=white:t=fill:enable='gte(n,25)*lt(mod(n,25),5)'\" "
    "-f lavfi -i \"aevalsrc='sin(6000*t)/2*gte(t,1)*lt(mod(t,1),0.2)':s=44100:d=4\" ";

// Gives the time at which each flash begins. A flash is five white pictures, so once 1.0 is noted,
// the half second skips those up to 1.16, and 2.0 counts again. One byte is enough, as the whole
// picture turns white.
std::vector<double> flashesIn(const Recording& recording) {
    std::vector<double> times;
    for (const RecordedPicture& picture : recording.pictures) {
        if (static_cast<uint8_t>(picture.bytes[0]) > 128 && (times.empty() || picture.time > times.back() + 0.5))
            times.push_back(picture.time);
    }
    return times;
}

// Sample i is placed at the first chunk's time plus i / 48000. That is right only for sound
// without gaps, so the callers also check isGapless.
std::vector<double> beepsIn(const Recording& recording) {
    std::vector<double> times;
    const std::vector<int16_t> samples = samplesOf(recording.pcm());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double time = recording.chunks[0].time + static_cast<double>(i) / 48000;
        // A sine of half the full scale peaks near 16384, so 6000 is passed on the beep's first
        // rise. The half second bridges its swings.
        if (samples[i] > 6000 && (times.empty() || time > times.back() + 0.5))
            times.push_back(time);
    }
    return times;
}

TEST_P(InStep, FlashAndBeepComeTogetherWhicheverStreamStartsFirstAndAfterSeeks) {
    // Leaves out the pictures before 0.4 but keeps the times of the others. Both cuts end before
    // the first flash and beep at 1, so the counts below hold for every start.
    const char* const videoLate = " -vf trim=0.4 -fps_mode passthrough ";
    const char* const audioLate = " -af atrim=0.4 ";
    const struct {
        std::string name, codecs;
        // The plain start is a space because codecs, start and name are joined without separators.
        std::vector<const char*> starts;
        double tolerance;
    } files[] = {
        {"a.mp4", "-c:v libx264 -c:a aac", {" ", videoLate, audioLate}, 0.003},
        {"a.mkv", "-c:v libvpx -c:a libvorbis", {" ", videoLate, audioLate}, 0.005},
        {"a.ts", "-c:v libx264 -c:a ac3", {" ", videoLate, audioLate}, 0.003},
        {"a.mpg", "-c:v mpeg2video -bf 2 -c:a mp2", {" ", videoLate, audioLate}, 0.003},
        // These have no place for an encoder's delay.
        {"a.avi", "-c:v mpeg4 -c:a libmp3lame", {" "}, 0.04},
        {"b_frames.avi", "-c:v mpeg4 -bf 2 -c:a pcm_s16le", {" "}, 0.003},
        {"h264.avi", "-c:v libx264 -c:a pcm_s16le", {" "}, 0.003},
        {"a.wmv", "-c:v wmv2 -c:a wmav2", {" "}, 0.05},
    };
    for (const auto& [name, codecs, starts, tolerance] : files) {
        for (const char* start : starts) {
            ffmpeg(folder, kFlashesAndBeeps + codecs + start + name);
            const TestSource source = openSource(name, kReadBoth);
            // The count is the number of flashes left: from 1.41, those at 2 and 3. A late stream
            // has nothing yet at 0.1, but the sound must still begin there.
            for (const auto& [target, count] : {std::pair(0.0, 3u), {2.3, 1u}, {1.41, 2u}, {0.1, 3u}, {0.0, 3u}}) {
                SCOPED_TRACE(name + start + "from " + std::to_string(target));
                source->seek(target);
                const Recording rest = readAll(source);
                // Both checks must stop the test: beepsIn relies on unbroken sound, and back()
                // needs a picture.
                ASSERT_TRUE(isGapless(rest, target));
                ASSERT_EQ(flashesIn(rest).size(), count);
                EXPECT_GT(target + secondsOf(rest), rest.pictures.back().time + 0.02) << "the audio ends early";
                EXPECT_THAT(beepsIn(rest), Pointwise(DoubleNear(tolerance), flashesIn(rest)));
            }
        }
    }
}

// The hole from 1.3 to 1.8 lies between two beeps. If it were closed up instead of filled, the
// beeps at 2 and 3 would come about half a second early.
TEST_P(InStep, AHoleInTheAudioIsFilledWithSilence) {
    ffmpeg(folder, kFlashesAndBeeps + "-af \"aselect='not(between(t,1.3,1.8))'\" -c:v mpeg4 -c:a pcm_s16le a.mkv");
    const Recording all = readAll(openSource("a.mkv", kReadBoth));
    EXPECT_TRUE(isGapless(all));
    EXPECT_THAT(beepsIn(all), Pointwise(DoubleNear(0.003), {1.0, 2.0, 3.0}));
}

TEST_P(InStep, LateAudioIsLedInBySilenceUnlessItIsTwentySecondsLate) {
    const auto makeFile = [&](const std::string& delay) {
        // The offset applies only to the input that follows it, the noise. The video is long
        // enough to outlast the sound even at 25.
        ffmpeg(folder, "-itsoffset " + delay + noiseInput(1) + videoInput(27) + "-c:v mpeg4 -c:a pcm_s16le a.mkv");
        return ffmpeg(folder, "-i a.mkv -f s16le -");
    };
    std::string samples = makeFile("2.5");
    const Recording all = readAll(openSource("a.mkv", kReadAudio));
    // Two and a half seconds are 480000 zero bytes, put before what ffmpeg decodes.
    EXPECT_TRUE(isSame(all.pcm(), std::string(kBytesPerSecond * 5 / 2, 0) + samples));
    EXPECT_TRUE(isGapless(all));

    samples = makeFile("25");
    // Here the sound is expected at 0, with no silence before it.
    const Recording unmoved = readAll(openSource("a.mkv", kReadAudio));
    EXPECT_TRUE(isSame(unmoved.pcm(), samples));
    EXPECT_TRUE(isGapless(unmoved));
}

TEST_P(InStep, AFileWithoutAudioGivesSecondsOfSilenceForEver) {
    ffmpeg(folder, videoInput(3) + "a.avi");
    // Silence is the middle of the range: 0x80 for unsigned 8-bit samples, 0 for signed 16-bit
    // ones.
    for (const auto& [width, silence] : {std::pair(1, '\x80'), {2, '\0'}}) {
        const TestSource source =
            openSource("a.avi", kReadBoth, {.nSampleRate = 8000, .nChannels = 2, .nBytesPerSample = width});
        // Six seconds are twice the video's length, so the silence must go on past its end.
        for (int second = 0; second < 6; ++second) {
            const RecordedChunk chunk(source.audio->getNextAudioChunk().get());
            EXPECT_EQ(chunk.time, second);
            EXPECT_TRUE(isSame(chunk.bytes, std::string(16000 * width, silence)));
        }
        // The silence comes in chunks that start on whole seconds, so 1.5 gives the chunk at 1,
        // while the video gives its next picture, number 38 at 1.52.
        source->seek(1.5);
        EXPECT_EQ(source.audio->getNextAudioChunk()->getTimestamp(), 1);
        EXPECT_NEAR(source.video->peekNextPictureTimestamp(), 1.52, 1e-6);
        source->setStartTime(2);
        // With a start time of 2 the file begins at -2. The picture at -1.48 is the one at 0.52 in
        // the file, and a target of -5 gives the beginning.
        for (const auto& [target, second, picture] : {std::tuple(-1.5, -1, -1.48), {-5.0, -2, -2.0}}) {
            source->seek(target);
            EXPECT_EQ(source.audio->getNextAudioChunk()->getTimestamp(), second);
            EXPECT_NEAR(source.video->peekNextPictureTimestamp(), picture, 1e-6);
        }
    }
}

TEST_P(InStep, TheSourceEndsWithItsShorterWantedStream) {
    for (const auto& [videoLength, audioLength] : {std::pair(1, 3), {3, 1}}) {
        ffmpeg(folder, noiseInput(audioLength) + videoInput(videoLength) + "-c:v mpeg4 -c:a pcm_s16le a.mov");
        const TestSource source = openSource("a.mov", kReadBoth);
        EXPECT_EQ(source->getDuration(), 1);
        const Recording both = readAll(source);
        EXPECT_EQ(both.pictures.size(), 25u);
        // Accepts 1.0 to 1.03 seconds, so the sound may run over but not fall short.
        EXPECT_NEAR(secondsOf(both), 1.015, 0.015); // the last chunk may reach beyond
        EXPECT_TRUE(source->isEndOfStream());
        // Opened for one stream alone, the file is read to that stream's own end.
        EXPECT_EQ(secondsOf(readAll(openSource("a.mov", kReadAudio))), audioLength);
        EXPECT_EQ(std::ssize(readAll(openSource("a.mov", kReadVideo)).pictures), 25 * videoLength);
    }
}

} // namespace
} // namespace zel2::common
