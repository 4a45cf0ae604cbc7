/*
 * Compares the pictures that a source decodes with those of ffmpeg, byte by byte and time by time,
 * over many containers and codecs. Each clip is made by a command, read from start to end, and
 * then that list of pictures serves as the reference for a series of seeks. The order matters: the
 * list is checked against ffmpeg's bytes and the expected times before the seeks rely on it. A
 * second, smaller suite takes longer files and looks only at the first picture and at two after a
 * seek.
 */
#include <algorithm>

#include "tests/plugin/video/VideoFixture.h"

namespace zel2::common {
namespace {

// The defaults describe a plain clip of 25 pictures a second that starts at 0, so an entry names
// only what differs. The clip's name is also its file name and, with dots replaced, the name of
// its test, so it must be unique.
struct Clip {
    std::string name;
    std::string arguments;       // of the ffmpeg that makes it
    double frameDuration = 0.04; // 0 when it varies
    double firstTime = 0;        // later when the file begins between key frames
    std::string filters = kAsYV12;
    // It is chained with &&, so the default has to be a command that succeeds and does nothing.
    std::string afterwards = "true"; // a command that changes the file
};

// GoogleTest finds this by its name and signature and uses it to show the parameter.
void PrintTo(const Clip& clip, std::ostream* out) {
    *out << clip.name;
}

const std::string kSilent = pattern("64x48", 4);
// The sound is longer, or the source would end with it.
const std::string kSounding = kSilent + tone(4.5);
const std::string kNtsc = pattern("64x48", 4, "30000/1001");
// Fixed runs of three B-frames and no extra key frames at scene changes, so the structure of the
// stream follows from -bf and -g alone.
const std::string kH264 = "-c:v libx264 -bf 3 -b_strategy 0 -sc_threshold 0 ";
const std::string kMpeg2 = "-c:v mpeg2video -bf 2 -g 12 ";
// Weaves two pictures into one frame, so clips made at 50 a second come out at 25 and keep a step
// of 0.04.
const std::string kInterlaced = "-vf tinterlace=interleave_top,setfield=tff -flags +ilme+ildct ";
// Mode 0 gives one picture for each frame, so the number of pictures stays the same.
const std::string kDeinterlaced = "yadif=0:-1:0," + kAsYV12;

// The select filter keeps 17 of every 30 pictures, which leaves holes in the times. The setpts
// filter moves the pictures from number 98 on five seconds later. The cut drops 9400 bytes, which
// are 50 whole transport stream packets of 188 bytes. The joined file has 40 pictures and then 60
// negated ones from a separate run of ffmpeg, and their times must go on in steps of 0.04 across
// the seam.
const Clip kClips[] = {
    {"h264.mp4", kSounding + kH264 + "-g 20"},
    {"h264.mkv", kSounding + kH264 + "-g 20 -c:a aac"},
    {"h264.ts", kSounding + kH264 + "-g 20"},
    {"h264.avi", kSilent + kH264 + "-g 20"},
    {"h264_one_b_frame.avi", kSounding + "-c:v libx264 -bf 1 -g 20 -c:a mp3"},
    {"raw.h264", kSilent + kH264 + "-g 20"},
    {"long_gop.ts", kSilent + kH264 + "-g 80"},
    {"open_gop.mp4", kSilent + kH264 + "-g 20 -x264-params open-gop=1"},
    {"ntsc.mkv", kNtsc + kH264 + "-g 20", 1001 / 30000.0},
    {"variable_rate.mp4", kSilent + kH264 + "-g 20 -vf 'select=lt(mod(n\\,30)\\,17)' -fps_mode vfr", 0},
    {"late_last_pictures.mp4", kSilent + tone(10) + kH264 + "-g 20 -vf 'setpts=PTS+gte(N\\,98)*5/TB' -fps_mode vfr", 0},
    {"mpeg2.mpg", kSounding + kMpeg2},
    {"mpeg2.ts", kSounding + kMpeg2},
    {"raw.m2v", kSilent + kMpeg2},
    {"raw.m1v", kSilent + "-c:v mpeg1video -bf 2"},
    {"tiny.mpg", pattern("16x16", 4) + kMpeg2},
    {"mpeg4.avi", kSounding + "-c:v mpeg4 -bf 2 -c:a mp3"},
    {"mpeg4_three_b_frames.avi", kSilent + "-c:v mpeg4 -bf 3"},
    // MP3 would begin earlier and leave a gap after the first picture.
    {"mpeg4_without_b_frames.avi", kSounding + "-c:v mpeg4 -bf 0 -c:a pcm_s16le"},
    {"variable_rate.avi", kSilent + "-c:v mpeg4 -bf 2 -vf 'select=lt(mod(n\\,30)\\,17)' -fps_mode vfr", 0},
    {"xvid.avi", kSilent + "-c:v libxvid"},
    {"vp8.webm", kSounding + "-c:v libvpx -g 30 -c:a libvorbis"},
    {"interlaced_mpeg2.ts", pattern("64x48", 4, "50") + kMpeg2 + kInterlaced, 0.04, 0, kDeinterlaced},
    {"interlaced_h264.mp4", pattern("64x48", 4, "50") + kH264 + "-g 20 " + kInterlaced, 0.04, 0, kDeinterlaced},
    {"cut.ts", kSounding + kH264 + "-g 20", 0.04, 0.56, kAsYV12, "tail -c +9401 cut.ts >x && mv x cut.ts"},
    {"joined.ts", pattern("64x48", 1.6) + tone(1.6) + kH264 + "-g 20", 0.04, 0, kAsYV12,
     "ffmpeg -v error " + pattern("64x48", 2.4) + tone(2) + kH264 + "-g 20 -vf negate -f mpegts - >>joined.ts"},
};

class Decoding : public PluginTest, public testing::WithParamInterface<Clip> {
protected:
    // Each time is computed from the index and not from the picture before, so a small drift adds
    // up and is caught: at 0.04, picture 50 must be at 2.0. With a step of 0 only the first time
    // is known, and the others just have to increase.
    static void expectTimes(const std::vector<RecordedPicture>& pictures) {
        const double step = GetParam().frameDuration;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (step > 0 || i == 0)
                ASSERT_NEAR(pictures[i].time, GetParam().firstTime + i * step, 0.001) << "picture " << i;
            else
                ASSERT_GT(pictures[i].time, pictures[i - 1].time) << "picture " << i;
        }
    }

    // Needs a list that is not empty and is sorted by time, which the checks before it ensure.
    static void expectExactSeeks(const TestSource& source, const std::vector<RecordedPicture>& all) {
        // Clips with fewer pictures use their last one for the higher indices.
        const auto at = [&](size_t index) { return all[std::min(index, all.size() - 1)].time; };
        // Each seek is followed by two pictures, so at(41) is the one just taken, and at(43) the next anyway.
        const double targets[] = {at(40),          at(41), at(43), at(45) + 0.002, 0,  at(79), at(1), at(20) - 0.005,
                                  all.back().time, at(19), 1000,   at(60) + 0.02,  -1, at(11), at(81)};
        for (const double target : targets) {
            SCOPED_TRACE("after a seek to " + std::to_string(target));
            source->seek(target);
            // Expects the first picture at or after the target: 0.02 past picture 60 gives 61, and
            // -1 gives the first one.
            const auto first = std::ranges::lower_bound(all, target, {}, &RecordedPicture::time);
            // Two pictures, or fewer at the end: one for the last picture's own time, none for
            // 1000.
            const std::vector expected(first, first + std::min<ptrdiff_t>(2, all.end() - first));
            // Asks for pictures only, even if the source was opened for both streams.
            EXPECT_EQ(readAll({source.video, source.audio, kReadVideo}, 2).pictures, expected);
        }
    }
};

TEST_P(Decoding, GivesThePicturesOfFFmpegFromTheStartAndAfterAnySeek) {
    const Clip& clip = GetParam();
    ffmpeg(folder, clip.arguments + ' ' + clip.name + " && " + clip.afterwards);
    const std::string expected = referenceBytes(folder, clip.name, clip.filters);
    for (const bool threading : {false, true}) {
        // The braces turn the flag into an unsigned, as the list needs elements of one type.
        for (const unsigned flags : {unsigned{kReadVideo}, kReadBoth}) {
            SCOPED_TRACE(testing::Message() << "threading " << threading << ", flags " << flags);
            host->threading = threading;
            const TestSource source = openSource(clip.name, flags);
            const std::vector<RecordedPicture> pictures = readAll(source).pictures;
            EXPECT_TRUE(source->isEndOfStream());
            // An ASSERT in a helper leaves only the helper. This wrapper ends the test too, before
            // the seeks use a bad list.
            ASSERT_NO_FATAL_FAILURE(expectBytes(pictures, expected));
            ASSERT_NO_FATAL_FAILURE(expectTimes(pictures));
            // A source that has not seen the file yet knows less about where its pictures are.
            expectExactSeeks(threading ? source : openSource(clip.name, flags), pictures);
        }
    }
}

// GoogleTest allows no dots in the names of tests.
INSTANTIATE_TEST_SUITE_P(, Decoding, testing::ValuesIn(kClips), [](const auto& run) {
    std::string name = run.param.name;
    std::ranges::replace(name, '.', '_');
    return name;
});

using DecodingTimesOnly = PluginTest;

// Reordering holds each picture back in the decoder, and these files time a packet by when it is decoded.
TEST_F(DecodingTimesOnly, TimeEachPictureWhenTheFileShowsIt) {
    const std::string twelveSeconds = pattern("64x48", 12) + tone(12.5);
    const struct {
        std::string name, codecs;
    } files[] = {
        {"mpeg4.avi", "-c:v mpeg4 -bf 2 -g 120 -c:a mp3"},
        {"h264.avi", kH264 + "-g 120 -c:a mp3"},
        {"mpeg2.m2v", kMpeg2},
    };
    // Key frames 120 pictures apart put the seek's target far from the nearest one before it, with
    // many reordered pictures to decode in between.
    for (const auto& [name, codecs] : files) {
        SCOPED_TRACE(name);
        ffmpeg(folder, twelveSeconds + codecs + ' ' + name);
        const std::string expected = referenceBytes(folder, name, kAsYV12);
        const TestSource source = openSource(name, kReadBoth);
        const auto expectPicture = [&](size_t index) {
            const RecordedPicture picture(source.video->getNextPicture().get());
            EXPECT_NEAR(picture.time, index * 0.04, 0.001);
            // The pictures are equal in size, so picture i starts at i times that size in ffmpeg's
            // output.
            EXPECT_TRUE(picture.bytes == expected.substr(index * picture.bytes.size(), picture.bytes.size()));
        };
        expectPicture(0);
        source->seek(7.3);
        // 7.3 / 0.04 is 182.5, so the first picture at or after the target is 183, at 7.32. The
        // one after it shows that the times also go on correctly.
        expectPicture(183);
        expectPicture(184);
    }
}

} // namespace
} // namespace zel2::common
