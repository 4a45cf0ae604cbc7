/*
 * Encodes pictures into many containers, decodes them with ffmpeg and compares the result with the
 * source, by signal-to-noise ratio, by size or by what ffprobe reports. Further tests run two
 * passes, which share nothing but a log file beside the output, and damage that log. The last one
 * hands over pictures whose planes lie in separate blocks, mixed with faulty ones. Decoding has to
 * go without warnings wherever a file is meant to be good.
 */
#include <regex>

#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/plugin/encoder/EncoderFixture.h"

namespace zel2::common {
namespace {

using testing::HasSubstr;

// YV12 stores V before U and ffmpeg the other way round, so the planes are swapped. Passthrough
// keeps ffmpeg from repeating or dropping pictures, which would upset the count.
const std::string kAsYV12 = "-fps_mode passthrough -vf shuffleplanes=0:2:1:0 -f rawvideo";

double psnrOf(std::string_view actual, std::string_view expected) {
    // Starting at 1 avoids a division by zero for identical pictures. The limit of 30 dB used
    // below stands for a mean squared error of about 65, or 8 steps of 255.
    double squares = 1;
    for (size_t i = 0; i < expected.size(); ++i) {
        // A plain char may be signed, where 200 would read as -56.
        const int error = static_cast<uint8_t>(actual[i]) - static_cast<uint8_t>(expected[i]);
        squares += error * error;
    }
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(expected.size()) / squares);
}

class VideoEncoding : public EncoderTest {
protected:
    void expectWaves(const std::string& name, int count) const {
        const std::string decoded = folder.read(name + ".raw");
        const size_t size = wavesOf(0).size();
        // Has to come first, because psnrOf() reads as many bytes as the expected picture has. A
        // failed assertion leaves just this helper, so the caller goes on with its next file.
        ASSERT_EQ(decoded.size(), count * size) << name;
        for (int i = 0; i < count; ++i)
            ASSERT_GT(psnrOf(decoded.substr(i * size, size), wavesOf(i)), 30) << name << ", picture " << i;
    }

    // Each pass gets a format of its own, so the second knows of the first only through the log on
    // disk. Taking a URI instead of a name lets a test add a query or a fragment.
    void runPass(const IURI* uri, FormatOptions::Pass pass, int count, const FormatOptions& options = kOptions) const {
        const FormatOptions own = with(&FormatOptions::nTwoPass, pass, options);
        const P<IFormat> format = plugin->createFormat(uri, kWriteVideo, 0, &own);
        format->open();
        writeWaves(format, count);
        format->close();
    }
};

TEST_F(VideoEncoding, EveryPictureComesBackFromEveryContainer) {
    constexpr int kCount = 15; // ends between two reference pictures
    std::vector<std::string> names;
    std::vector<P<IFormat>> formats; // still alive while the files are read
    for (const char* extension : {"avi", "mp4", "MOV", "mkv", "mpg", "ts", "m2v", "m1v", "3gp", "h263", "263"}) {
        for (const int bFrames : {0, 2}) {
            names.push_back(std::to_string(bFrames) + '.' + extension);
            formats.push_back(open(names.back(), with(&FormatOptions::nMaxBFrames, bFrames)));
            writeWaves(formats.back(), kCount);
            formats.back()->close();
            EXPECT_NO_THROW(folder.read(names.back()));
        }
    }
    decodeAll(names, kAsYV12);
    for (const std::string& name : names)
        expectWaves(name, kCount);
    EXPECT_EQ(tavo::decodingWarnings(folder, names), "");
    // These two extensions give the very same bytes as AVI.
    EXPECT_EQ(folder.read("2.263"), folder.read("2.avi"));
    EXPECT_EQ(folder.read("2.h263"), folder.read("2.avi"));
    // The formats are still alive here, so this shows that none of them keeps a picture's memory
    // after close().
    EXPECT_EQ(host->guardedMemory->getLiveBlockCount(), 0);
}

TEST_F(VideoEncoding, TheFileHasTheTimesTheShapeAndThePictureTypesAskedFor) {
    FormatOptions options = kOptions;
    options.nHeight = 75;
    options.nGopSize = 6;
    options.nTimeBaseDen = 10;
    options.nAspectNum = 32;
    options.nAspectDen = 22;
    options.nTwoPass = 3;
    const P<IFormat> format = open("a.mp4", options);
    for (int i = 0; i < 7; ++i)
        writePicture(format, std::string(100 * 75 * 3 / 2, 'a'), options);
    format->close();

    EXPECT_EQ(ffprobe(folder,
                      "-show_entries frame=pts_time,pict_type:stream=codec_name,height,sample_aspect_ratio,"
                      "duration -of csv=p=0 a.mp4 | tr -s '\n' ' '"),
              "0.000000,I 0.100000,B 0.200000,B 0.300000,P 0.400000,B 0.500000,B 0.600000,I mpeg4,75,16:11,0.700000 ");
    EXPECT_FALSE(folder.exists("a.mp4.twopasslog"));
    EXPECT_EQ(tavo::decodingWarnings(folder, {"a.mp4"}), "");
}

// A YV12 picture of odd height has a row of colour fewer than the encoder takes.
TEST_F(VideoEncoding, AnOddHeightStillColoursTheLastRow) {
    const FormatOptions options = with(&FormatOptions::nHeight, 75);
    const int luma = options.nWidth * options.nHeight;
    std::string picture(luma, '\x80');
    picture.append(luma / 2, '\x30');
    const P<IFormat> format = open("a.avi", options);
    for (int i = 0; i < 3; ++i)
        writePicture(format, picture, options);
    format->close();

    const std::string decoded = tavo::ffmpeg(folder, "-i a.avi -frames:v 1 -f rawvideo -pix_fmt yuv420p -");
    // The decoder rounds the 75 rows up to 38 rows of colour where the picture brought 37 full
    // ones, so 7500 + 2 * 50 * 38 = 11'300 bytes come back. The loop below includes the last row,
    // which has to carry the same colour as the others.
    ASSERT_EQ(decoded.size(), luma + 2 * 50u * 38);
    for (size_t at = luma; at < decoded.size(); ++at)
        ASSERT_NEAR(static_cast<uint8_t>(decoded[at]), 0x30, 2) << "colour sample " << at - luma;
    EXPECT_EQ(tavo::decodingWarnings(folder, {"a.avi"}), "");
}

TEST_F(VideoEncoding, TwoPassesLandNearTheRate) {
    constexpr int kCount = 101;
    // With a variable rate, or stuffing would meet it whatever the log says.
    const FormatOptions options = with(&FormatOptions::bVideoVbr, true, with(&FormatOptions::nVideoBitRate, 80'000));
    const std::vector<std::string> names = {"a.m2v", "a.mp4"};
    for (const std::string& name : names) {
        runPass(folder.uri(name).get(), FormatOptions::kFirstPass, kCount, options);
        // The log has one entry per picture, ended by a semicolon. The first pass leaves hardly
        // any picture data in the output file.
        EXPECT_EQ(std::ranges::count(folder.read(name + ".twopasslog"), ';'), kCount);
        EXPECT_LT(folder.read(name).size(), 1000u);
        runPass(folder.uri(name).get(), FormatOptions::kSecondPass, kCount, options);
        // Bytes to bits per second at 25 pictures a second: 38'380 bytes for 101 pictures are
        // 38'380 * 8 * 25 / 101 = 76'000.
        EXPECT_NEAR(static_cast<double>(folder.read(name).size()) * 8 * 25 / kCount, 76'000, 10'000) << name;
    }
    decodeAll(names, kAsYV12);
    for (const std::string& name : names)
        expectWaves(name, kCount);
    EXPECT_EQ(tavo::decodingWarnings(folder, names), "");
}

// Pictures that need less than the rate are stuffed up to the minimum rate, where FFmpeg writes stuffing soundly.
TEST_F(VideoEncoding, Mpeg4KeepsItsRateAndEveryBFrameReadable) {
    constexpr int kCount = 50;
    FormatOptions options = with(&FormatOptions::nWidth, 176, with(&FormatOptions::nHeight, 144));
    tavo::ffmpeg(folder, "-f lavfi -i testsrc2=s=176x144:r=25:d=2 -vf shuffleplanes=0:2:1 -f rawvideo in");
    const std::string pictures = folder.read("in");
    const size_t size = pictures.size() / kCount;
    const struct {
        int bFrames, rate;
        bool isVbr;
        // Whether the file must come within 15 percent of the rate. At 4'000'000 with B-frames the
        // pictures need less, and MPEG-4 has no minimum rate there to fill up to; such files must
        // still decode without warnings.
        bool isReached;
    } cases[] = {{0, 500'000, false, true},
                 {2, 500'000, false, true},
                 {0, 4'000'000, false, true},
                 {2, 4'000'000, false, false},
                 {2, 4'000'000, true, false}};
    std::vector<std::string> names;
    for (const auto [bFrames, rate, isVbr, isReached] : cases) {
        options.nMaxBFrames = bFrames;
        options.nVideoBitRate = rate;
        options.bVideoVbr = isVbr;
        options.nVideoMinRate = rate / 2;
        // The reference points into the vector and holds until the next emplace_back(), which
        // comes one turn later.
        const std::string& name =
            names.emplace_back(std::to_string(bFrames) + (isVbr ? "v" : "c") + std::to_string(rate) + ".avi");
        const P<IFormat> format = open(name, options);
        for (int i = 0; i < kCount; ++i)
            writePicture(format, std::string_view(pictures).substr(i * size, size), options);
        format->close();
        if (isReached) {
            EXPECT_NEAR(std::stod(ffprobe(folder, "-show_entries format=bit_rate -of csv=p=0 " + name)), rate,
                        0.15 * rate)
                << name;
        }
    }
    EXPECT_EQ(tavo::decodingWarnings(folder, names), "");
}

// Where the host's minimum is its target, nothing below the target may reach FFmpeg, which refuses a rate under its
// minimum.
TEST_F(VideoEncoding, AConstantRateIsWrittenAtThatRateInEveryContainer) {
    constexpr int kCount = 50;
    constexpr int kRate = 500'000;
    FormatOptions options = with(&FormatOptions::nWidth, 176, with(&FormatOptions::nHeight, 144));
    options.bVideoVbr = true;
    // Target, minimum and maximum are equal, so the usual tenth below the target would be 450'000
    // and lie under the minimum. The bit rate has to be raised to 500'000 for open() to succeed.
    options.nVideoBitRate = options.nVideoMinRate = options.nVideoMaxRate = kRate;
    tavo::ffmpeg(folder,
                 "-f lavfi -i testsrc2=s=176x144:r=25:d=2 -vf shuffleplanes=0:2:1 -pix_fmt yuv420p -f rawvideo in");
    const std::string pictures = folder.read("in");
    const size_t size = pictures.size() / kCount;
    std::vector<std::string> names;
    for (const char* extension : {"mp4", "mov", "mkv", "avi", "3gp", "mpg", "ts", "m2v", "m1v", "h263"}) {
        for (const int bFrames : {0, 2}) {
            options.nMaxBFrames = bFrames;
            const std::string& name = names.emplace_back(std::to_string(bFrames) + '.' + extension);
            const P<IFormat> format = create(name, options);
            ASSERT_NO_THROW(format->open()) << name;
            for (int i = 0; i < kCount; ++i)
                writePicture(format, std::string_view(pictures).substr(i * size, size), options);
            format->close();
            // Adds up the packets of the video stream, which leaves the container's own bytes out.
            // 50 pictures at 25 a second last 2 s, so 125'000 bytes are exactly the rate.
            const std::string bytes = ffprobe(folder, "-select_streams v -show_entries packet=size -of csv=p=0 " +
                                                          name + " | awk '{ s += $1 } END { print s }'");
            EXPECT_NEAR(std::stod(bytes) * 8 * 25 / kCount, kRate, 0.1 * kRate) << name;
        }
    }
    decodeAll(names, kAsYV12);
    for (const std::string& name : names)
        EXPECT_EQ(folder.read(name + ".raw").size(), pictures.size()) << name;
    EXPECT_EQ(tavo::decodingWarnings(folder, names), "");
}

TEST_F(VideoEncoding, TheLogLiesBesideTheFileWhateverItsUri) {
    for (const std::string tail : {"", "?a=1", "#b"}) {
        // The length of the tail, 0, 4 or 2, keeps the names apart. The rest would come out
        // changed if the name were used as a format string, unescaped twice (%41 is an A) or cut
        // at the #.
        const std::string name = std::to_string(tail.size()) + " %s #ü%41.avi";
        // The tail is added after the name has been escaped, so it becomes a query or a fragment
        // and must not show up in the log's name.
        const CURI uri(folder.uri(name)->toString() + String::fromUTF8(tail));
        runPass(&uri, FormatOptions::kFirstPass, 5);
        runPass(&uri, FormatOptions::kSecondPass, 5);
        EXPECT_THAT(folder.read(name + ".twopasslog"), testing::StartsWith("in:0 ")) << tail;
        EXPECT_EQ(tavo::decodingWarnings(folder, {name}), "");
    }
}

TEST_F(VideoEncoding, ALogThatDoesNotFitGivesAnError) {
    const P<IURI> uri = folder.uri("a.mp4");
    const auto secondPass = [&](int count, const FormatOptions& options = kOptions) {
        runPass(uri.get(), FormatOptions::kSecondPass, count, options);
    };
    EXPECT_THROW(secondPass(10), CFileNotFoundError);

    runPass(uri.get(), FormatOptions::kFirstPass, 10);
    // A second pass may have fewer pictures than the log, and more B-frames or a shorter GOP than
    // the first. Fewer B-frames than the log relies on are refused.
    EXPECT_NO_THROW(secondPass(8));
    EXPECT_NO_THROW(secondPass(10, with(&FormatOptions::nMaxBFrames, 4, with(&FormatOptions::nGopSize, 5))));
    EXPECT_THROW(secondPass(10, with(&FormatOptions::nMaxBFrames, 1)), CZELError);
    // The log runs out after ten pictures, so this fails while encoding, before runPass() reaches
    // close(). The release of the format still has to complete the MP4 file, whose index, the moov
    // box, is looked for next.
    EXPECT_THAT([&] { secondPass(20); }, throwsError<CZELError>("CFFmpegFormat: could not encode video frame"));
    EXPECT_THAT(folder.read("a.mp4"), HasSubstr("moov"));

    const std::string log = folder.read("a.mp4.twopasslog");
    // Each damage is applied to the intact log. The first empties it, and the others give a
    // picture number that is too high, negative or already taken, an unknown picture type, a wrong
    // code or a field that is missing. The space after in:3 is part of the match, so longer
    // numbers are left alone.
    const std::pair<const char*, const char*> damages[] = {
        {"[^]*", ""},         {"in:3 ", "in:99 "},   {"in:3 ", "in:-1 "},  {"in:3 ", "in:4 "},
        {"type:2", "type:7"}, {"fcode:", "fcode:9"}, {"itex", "something"}};
    for (const auto& [pattern, replacement] : damages) {
        folder.write("a.mp4.twopasslog", std::regex_replace(log, std::regex(pattern), replacement));
        EXPECT_THAT([&] { secondPass(10); }, throwsError<CZELError>(HasSubstr("two-pass log"))) << replacement;
    }
}

// A host's own picture, whose planes lie apart.
class CSeparatePlanes : public CYV12Picture {
public:
    // The base class gets neither a memory manager nor data, so the picture works only through the
    // two methods overridden here.
    CSeparatePlanes(int type, std::vector<P<IMemoryBlock>> planes)
        : CYV12Picture(nullptr, 0, nullptr, kOptions.nWidth, kOptions.nHeight, false),
          type_(type),
          planes_(std::move(planes)) {}

    int getPictureType() const override { return type_; }
    // Ignores the requested area and returns the whole block, or null if the test put none there.
    // The blocks must be in the order Y, V, U.
    P<IMemoryBlock> getImagePlane(int plane, int, int, int, int) override { return planes_[plane]; }

private:
    const int type_;
    const std::vector<P<IMemoryBlock>> planes_;
};

TEST_F(VideoEncoding, TakesTheHostsOwnPicturesAndSurvivesWrongOnes) {
    const std::string waves = wavesOf(0);
    // One colour plane: 11'400 / 6 = 1900 bytes, which is 50x38. The luma plane takes four of
    // these. With a guarded block for each plane, reading past the end of any of them faults.
    const size_t quarter = waves.size() / 6;
    const P<IMemoryBlock> y = guarded(waves.substr(0, 4 * quarter));
    const P<IMemoryBlock> v = guarded(waves.substr(4 * quarter, quarter));
    const P<IMemoryBlock> u = guarded(waves.substr(5 * quarter));
    const P<IFormat> format = open("own.avi");
    const auto write = [&](int type, const std::vector<P<IMemoryBlock>>& planes) {
        video(format)->writePicture(createObject<CSeparatePlanes>(type, planes).get());
    };

    EXPECT_THAT(
        [&] {
            write(IZELPicture::kRGB, {y, v, u});
        },
        throwsError<CZELError>("CFFmpegFormat: wrong image type for encoder"));
    EXPECT_THROW(write(IZELPicture::kYV12, {y, nullptr, u}), CZELError);
    // The first block is a colour plane, a quarter of the size that luma needs, so its length has
    // to be checked before it is read.
    EXPECT_THROW(write(IZELPicture::kYV12, {v, v, u}), CZELError);
    EXPECT_THROW(writeWaves(format, 1, with(&FormatOptions::nWidth, 104)), CZELError);
    EXPECT_THROW(writeWaves(format, 1, with(&FormatOptions::nHeight, 80)), CZELError);
    EXPECT_THROW(video(format)->writePicture(nullptr), CZELError);
    write(IZELPicture::kYV12, {y, v, u});
    format->close();

    writeWaves(open("plain.avi"), 1);
    // Equal files show that the refused pictures left no trace, not even a gap in the times. The
    // plain file is finished by the release of its temporary handle.
    EXPECT_EQ(folder.read("own.avi"), folder.read("plain.avi"));
    EXPECT_EQ(tavo::decodingWarnings(folder, {"own.avi"}), "");
}

} // namespace
} // namespace zel2::common
