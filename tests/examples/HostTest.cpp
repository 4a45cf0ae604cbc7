/*
 * Starts the host program through Wine from a Unix shell and checks its output, its exit code and
 * the files that it leaves. The inputs are made with ffmpeg in the fixture's scratch folder, and
 * the results are compared with what ffmpeg and ffprobe make of the same files. Tests that expect
 * success go through host(), which also demands an empty error output; the test of failures uses
 * tryHost() and looks at the result itself.
 */
#include <algorithm>
#include <cstring>
#include <sstream>

#include <gmock/gmock.h>

#include "tests/support/UnixTools.h"

namespace tavo {
namespace {

using namespace testing;

// Two seconds of 50 pictures, and of sound.
const std::string kPictures = "-f lavfi -i testsrc=s=64x48:r=25:d=2,format=yuv420p ";
const std::string kSound = "-f lavfi -i sine=r=48000:d=2 -ac 2 ";
// In yuv420p the two colour planes have a quarter of the samples each, so a picture takes 64 * 48
// * 3 / 2 = 4608 bytes.
constexpr size_t kPictureBytes = 64 * 48 * 3 / 2;
// Two channels of two bytes each: 192000 bytes for a second.
constexpr size_t kBytesPerSecond = 48000 * 2 * 2;

// The empty prefix matches each line, so by default the text is just split. The line ends are not
// kept.
std::vector<std::string> linesOf(const std::string& text, std::string_view prefix = "") {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.starts_with(prefix))
            lines.push_back(line);
    }
    return lines;
}

// Reads the number after the first space and stops at the next: \"picture 1.520000 32x24 bgra\"
// gives 1.52. A line without a space throws.
double timeOf(const std::string& line) {
    return std::stod(line.substr(line.find(' ')));
}

class HostTest : public Test {
protected:
    // Through a Unix shell, as a user starts it.
    CommandResult tryHost(const std::string& arguments) {
        // The arguments go to the shell unquoted, so a test can use $PWD and redirections, and has
        // to quote special file names itself.
        return tryUnix(folder, "\"$WINE\" '" HOST_PROGRAM "' " + arguments);
    }

    // The expectations do not end the test, so the output comes back after a failure too.
    std::string host(const std::string& arguments) {
        const CommandResult result = tryHost(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments;
        EXPECT_EQ(result.errors, "") << arguments;
        return result.output;
    }

    // The sound is uncompressed, which lets tests compare decoded samples byte for byte.
    void makeFilm() { ffmpeg(folder, kPictures + kSound + "-c:v mpeg4 -c:a pcm_s16le film.mov"); }

    // A line for each stream.
    std::string probe(const std::string& file, const std::string& entries) {
        return ffprobe(folder, "-count_frames -of csv=p=0 -show_entries stream=" + entries + " " + file);
    }

    ScratchFolder folder;
};

TEST_F(HostTest, InfoDescribesFilmsAndSounds) {
    // A sample aspect of 2 makes the display size 128x48. In a URI, %41 means A and # starts a
    // fragment, so the name is found only if the path is escaped on the way.
    ffmpeg(folder, kPictures + kSound + "-vf setsar=2 -c:a pcm_s16le -metadata:s:a language=fra -f mov 'é 日#%41.mov'");
    ffmpeg(folder, kSound + "sound.wav");

    EXPECT_EQ(host("info 'é 日#%41.mov'"),
              "duration 2.000000\nsize 64x48\ndisplay size 128x48\nframe rate 25/1\naudio stream 1 fra\n");
    EXPECT_EQ(host("info \"$PWD/sound.wav\""), "duration 2.000000\naudio stream 0\n");
}

TEST_F(HostTest, DecodeWritesEveryItemInTheOrderOfTime) {
    makeFilm();
    const std::string output = host("decode film.mov --video v --audio \"$PWD/é #%41\"");

    // At the same time the picture comes before the sound.
    EXPECT_THAT(output, StartsWith("picture 0.000000 64x48 yv12\naudio 0.000000 "));
    EXPECT_THAT(linesOf(output, "picture"), SizeIs(50));
    EXPECT_TRUE(std::ranges::is_sorted(linesOf(output), {}, timeOf)) << output;
    // yv12 stores V before U, hence swapuv on the reference. EXPECT_TRUE keeps a failure from
    // printing the raw bytes.
    EXPECT_TRUE(folder.read("v") == ffmpeg(folder, "-i film.mov -vf swapuv -f rawvideo -"));
    EXPECT_TRUE(folder.read("é #%41") == ffmpeg(folder, "-i film.mov -f s16le -"));
}

TEST_F(HostTest, SeeksDeliverTheCountWithItsSound) {
    makeFilm();
    // A height of 0 follows from the width: 64x48 becomes 32x24. No picture lies at 1.5, as they
    // are 0.04 apart, so the first one delivered is that at 1.52.
    const std::string output = host("decode film.mov --video v --audio a --max 32x0 --threads --seek 1.5,0 --count 2");

    EXPECT_THAT(linesOf(output, "picture"), ElementsAre("picture 1.520000 32x24 bgra", "picture 1.560000 32x24 bgra",
                                                        "picture 0.000000 32x24 bgra", "picture 0.040000 32x24 bgra"));
    EXPECT_EQ(folder.read("v").size(), 4u * 32 * 24 * 4);
    // Four pictures last 0.16 seconds, less than the 0.175 accepted here, so sound cut to the
    // pictures alone would fail.
    EXPECT_NEAR(1.0 * folder.read("a").size() / kBytesPerSecond, 0.2, 0.025);

    // Without pictures the count applies to the pieces of sound.
    EXPECT_THAT(linesOf(host("decode film.mov --audio a --seek 1 --count 2")),
                ElementsAre(StartsWith("audio 1.000000 "), StartsWith("audio 1.0")));
}

TEST_F(HostTest, SilenceEndsWithPicturesOfUnknownDuration) {
    ffmpeg(folder, kPictures + "raw.h264");

    // The file has no sound, so silence is delivered for the two seconds of its pictures. At 8000
    // Hz with one channel of one byte, a second is 8000 bytes.
    EXPECT_EQ(host("decode raw.h264 --audio a --rate 8000 --channels 1 --bytes 1"),
              "audio 0.000000 8000\naudio 1.000000 8000\n");
    host("decode raw.h264 --video v --audio a");
    EXPECT_EQ(folder.read("v").size(), 50 * kPictureBytes);
    EXPECT_EQ(folder.read("a").size(), 2 * kBytesPerSecond);
}

TEST_F(HostTest, TheAC3StandInKeepsEachChannelInItsPlace) {
    // Each channel has a tone of its own, so two channels in exchanged places would not match the
    // reference.
    ffmpeg(folder,
           "-f lavfi -i 'aevalsrc=sin(1000*t)|sin(2000*t)|sin(3000*t)|sin(300*t)|sin(4000*t)|sin(5000*t)"
           ":s=48000:d=0.5' six.ac3");
    host("decode six.ac3 --audio a --channels 6");

    const auto toSamples = [](const std::string& bytes) {
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    };
    // Lengths must agree as well. Samples may differ by 1 for rounding, and int parameters keep
    // the difference from overflowing 16 bits.
    EXPECT_TRUE(std::ranges::equal(toSamples(folder.read("a")), toSamples(ffmpeg(folder, "-i six.ac3 -f s16le -")),
                                   [](int ours, int theirs) { return std::abs(ours - theirs) <= 1; }));
}

TEST_F(HostTest, EncodeKeepsTheLookShapeAndRateOfOddPictures) {
    // Odd sizes cannot be halved for the colour planes, so 321x241 has to come out as 320x240. The
    // input is lossless, which leaves the loss to the encoder.
    ffmpeg(folder, "-f lavfi -i testsrc=s=321x241:r=30000/1001:d=1,format=yuv444p,setsar=10/11 -qp 0 in.mp4");
    for (const std::string options : {"", " --two-pass"}) {
        host("encode in.mp4 out.MOV" + options);

        EXPECT_EQ(probe("out.MOV", "width,height,has_b_frames,sample_aspect_ratio,r_frame_rate,nb_read_frames"),
                  "320,240,1,10:11,30000/1001,30\n");
        const std::string report = runUnix(folder,
                                           "ffmpeg -i out.MOV -i in.mp4 -f null - -lavfi "
                                           "'[1]crop=320:240:0:0,format=yuv420p[in];[0][in]psnr' 2>&1");
        // The last \"min:\" in the report belongs to the worst picture, which a good average could
        // hide.
        EXPECT_GT(std::stod(report.substr(report.rfind("min:") + 4)), 30) << options;
        // The second round replaces the output of the first, and no log of the two passes may
        // remain.
        EXPECT_EQ(runUnix(folder, "ls"), "in.mp4\nout.MOV\n");
        EXPECT_EQ(decodingWarnings(folder, {"out.MOV"}), "") << options;
    }
}

TEST_F(HostTest, EncodeWritesSoundWhereTheExtensionAsksForIt) {
    makeFilm();
    host("encode film.mov a.wav");
    EXPECT_TRUE(ffmpeg(folder, "-i a.wav -f s16le -") == ffmpeg(folder, "-i film.mov -f s16le -"));
    host("encode film.mov a.mp2 --rate 22050 --channels 1 --bytes 4");
    EXPECT_EQ(probe("a.mp2", "codec_name,sample_rate,channels"), "mp2,22050,1\n");
    host("encode film.mov a.wmaffmpeg --bitrate 64000");
    EXPECT_EQ(probe("a.wmaffmpeg", "codec_name,bit_rate"), "wmav2,64000\n");

    EXPECT_EQ(decodingWarnings(folder, {"a.wav", "a.mp2", "a.wmaffmpeg"}), "");

    ffmpeg(folder, kPictures + "silent.mp4");
    host("encode silent.mp4 a.wav");
    // Without a sound stream the result is still two seconds long.
    EXPECT_EQ(probe("a.wav", "duration"), "2.000000\n");
}

TEST_F(HostTest, MuxJoinsItsInputsInOrder) {
    ffmpeg(folder, kPictures + "-c:v mpeg4 v.avi");
    ffmpeg(folder, kSound + "a.mp2");

    // The last of the 50 pictures begins at 49 / 25 = 1.96. Two seconds of sound are 96000
    // samples, which fill 84 MP2 frames of 1152.
    EXPECT_EQ(host("mux out.mkv v.avi a.mp2"), "muxed up to 1.960000\n");
    EXPECT_EQ(probe("out.mkv", "codec_name,nb_read_frames"), "mpeg4,50\nmp2,84\n");
}

TEST_F(HostTest, TheDemoLeavesOnlyTheFilmThatItNames) {
    EXPECT_THAT(host(""), HasSubstr(" ./zel2-demo.mp4\n"));
    EXPECT_EQ(runUnix(folder, "ls"), "zel2-demo.mp4\n");
    EXPECT_THAT(linesOf(probe("zel2-demo.mp4", "codec_name,duration")),
                ElementsAre("mpeg4,4.000000", StartsWith("aac,4.0")));
    EXPECT_EQ(decodingWarnings(folder, {"zel2-demo.mp4"}), "");
}

TEST_F(HostTest, FailuresAreExplainedAndDestroyNothing) {
    makeFilm();
    const std::string film = folder.read("film.mov");
    folder.write("text", "no film");
    folder.write("kept.mp4.twopasslog", "the user's");
    folder.write("kept.wav", "the user's");
    // A hard link is the same file under another name, so comparing paths would not show that the
    // output is an input.
    runUnix(folder, "ln film.mov link.mov");
    // Several commands name an existing file as output. The checks after the loop show that none
    // of them was changed before the error was found.
    const std::pair<const char*, const char*> cases[] = {
        {"play film.mov", "unknown command \"play\""},
        {"decode film.mov --video", "--video needs a value"},
        {"decode film.mov --video v --seek 1,2s", "--seek takes seconds"},
        {"info é.mp4", "é.mp4' was not found"},
        {"decode text --video film.mov", "avformat_open_input failed"},
        {"decode film.mov --video film.mov", "cannot write film.mov"},
        {"encode film.mov ./film.mov --two-pass", "it is an input"},
        {"encode film.mov link.mov", "it is an input"},
        {"encode film.mov text", "names no format"},
        {"encode film.mov kept.mp4 --two-pass", "cannot create kept.mp4.twopasslog"},
        {"encode text film.mov", "avformat_open_input failed"},
        {"encode film.mov kept.wav --channels 7", "no suitable ChannelConversion"},
        {"mux film.mov link.mov", "it is an input"},
        {"mux text film.mov", "names no format"},
        {"mux film.mov missing.m4a", "was not found"},
        {"info film.mov >/dev/full", "cannot write to the standard output"},
    };
    for (const auto& [arguments, message] : cases) {
        const CommandResult result = tryHost(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments;
        EXPECT_EQ(result.output, "") << arguments;
        EXPECT_THAT(result.errors, HasSubstr(message));
    }
    EXPECT_TRUE(folder.read("film.mov") == film);
    EXPECT_EQ(folder.read("text"), "no film");
    EXPECT_EQ(folder.read("kept.wav"), "the user's");
    EXPECT_EQ(folder.read("kept.mp4.twopasslog"), "the user's");
}

} // namespace
} // namespace tavo
