/*
 * Encodes short clips with ffmpeg, reads them back through the video source and checks picture
 * sizes, display sizes and the conversion to RGB. The expected pixels come from ffmpeg decoding
 * the same file with the filters of asRGB, and expectNear compares the two. Limits on the size
 * have to be in place when the source opens, since the first picture's size then holds for the
 * whole stream.
 */
#include <cstdlib>

#include "tests/plugin/video/VideoFixture.h"

namespace zel2::common {
namespace {

using testing::AllOf;
using testing::Field;

using PictureSize = ThreadingTest;
INSTANTIATE_THREADING_TESTS(PictureSize);

auto hasShape(int width, int height, IZELPicture::Type type) {
    return AllOf(Field(&RecordedPicture::width, width), Field(&RecordedPicture::height, height),
                 Field(&RecordedPicture::type, type));
}

// Scalers round differently on different processors, so a converted picture is only near the reference.
void expectNear(const std::string& bytes, const std::string& expected) {
    // Must hold before the loop, which uses one index for both strings.
    ASSERT_EQ(bytes.size(), expected.size());
    double difference = 0;
    // A plain char can be signed, so without the casts a 200 would count as -56 and nearly equal
    // colours could look far apart.
    for (size_t i = 0; i < bytes.size(); ++i)
        difference += std::abs(static_cast<uint8_t>(bytes[i]) - static_cast<uint8_t>(expected[i]));
    // The mean over all bytes has to stay below 3 of 255 levels, so a few pixels may be far off,
    // but a shifted picture or swapped colours push it up.
    EXPECT_LT(difference / bytes.size(), 3);
}

std::string asRGB(int width, int height) {
    return "scale=" + std::to_string(width) + ':' + std::to_string(height) + ":flags=fast_bilinear,format=bgra";
}

TEST_P(PictureSize, IsLimitedByTheMaximum) {
    // At 25 pictures a second, 0.04 s is one picture, which is why a single matcher describes the
    // whole recording below.
    ffmpeg(folder, pattern("1920x1080", 0.04) + "-c:v mpeg4 a.avi");
    // The tighter side decides and the shape is kept: for 1000x300, 300 * 16 / 9 is 533.3, and the
    // even 532 is expected. A side of 0 or -1 sets no limit.
    const struct {
        int maxWidth, maxHeight, width, height;
    } cases[] = {{640, 640, 640, 360}, {1000, 300, 532, 300}, {0, 90, 160, 90}, {161, -1, 160, 90}};
    for (const auto& [maxWidth, maxHeight, width, height] : cases) {
        const TestSource source = createSource("a.avi", kReadVideo);
        source.video->setMaxSize(maxWidth, maxHeight);
        source->open();
        EXPECT_EQ(source.video->getWidth(), width);
        EXPECT_EQ(source.video->getHeight(), height);
        EXPECT_EQ(source.video->getDisplayWidth(), 1920);
        const auto pictures = readAll(source).pictures;
        ASSERT_THAT(pictures, testing::ElementsAre(hasShape(width, height, IZELPicture::kRGB)));
        expectNear(pictures[0].bytes, referenceBytes(folder, "a.avi", asRGB(width, height)));
    }

    // Here the limits come with the options of openSource, where a 0 on one side lifts the limit
    // on both, unlike in setMaxSize above. A limit beyond the picture never enlarges it.
    const auto widthWith = [&](int maxWidth, int maxHeight) {
        return openSource("a.avi", kReadVideo, {.nMaxWidth = maxWidth, .nMaxHeight = maxHeight}).video->getWidth();
    };
    EXPECT_EQ(widthWith(640, 640), 640);
    EXPECT_EQ(widthWith(640, 0), 1920);
    EXPECT_EQ(widthWith(4000, 4000), 1920);
}

TEST_P(PictureSize, OnDisplayHasSquarePixels) {
    // One side is stretched and neither shrinks: 8/9 turns 480 lines into 480 * 9 / 8 = 540, and
    // 32/27 turns 720 columns into 853. An aspect of 0 is unknown and counts as square.
    const struct {
        std::string aspect;
        int width, height;
    } cases[] = {{"8/9", 720, 540}, {"32/27", 853, 480}, {"0", 720, 480}};
    for (const auto& [aspect, width, height] : cases) {
        ffmpeg(folder, pattern("720x480", 0.04) + "-vf setsar=" + aspect + " -c:v libx264 a.mp4");
        const TestSource source = openSource("a.mp4", kReadVideo);
        EXPECT_EQ(source.video->getDisplayWidth(), width);
        EXPECT_EQ(source.video->getDisplayHeight(), height);
        EXPECT_EQ(source.video->getHeight(), 480);
    }
}

// The scaler's vector code likes to write past a row that is no multiple of its step; the guard page is there.
TEST_P(PictureSize, OddSizesAndOtherLayoutsComeAsRGB) {
    const struct {
        int width, height;
        std::string format;
    } cases[] = {{65, 48, "yuv420p"}, {64, 47, "yuv420p"}, {1, 1, "yuv420p"}, {66, 48, "yuv422p"}, {70, 50, "bgr24"}};
    for (const auto& [width, height, format] : cases) {
        const std::string size = std::to_string(width) + 'x' + std::to_string(height);
        SCOPED_TRACE(size + ' ' + format);
        ffmpeg(folder, pattern("64x48", 0.04) + "-s " + size + " -pix_fmt " + format + " -c:v rawvideo a.nut");
        const auto pictures = readAll(openSource("a.nut", kReadVideo)).pictures;
        ASSERT_THAT(pictures, testing::ElementsAre(hasShape(width, height, IZELPicture::kRGB)));
        expectNear(pictures[0].bytes, referenceBytes(folder, "a.nut", asRGB(width, height)));
    }
}

TEST_P(PictureSize, StaysWhenTheStreamChangesItsSizeLayoutOrInterlacing) {
    // Each part has 0.2 * 25 = 5 pictures, so the six make the 30 that are read below.
    const std::string parts[] = {"", "-s 128x96", "-pix_fmt yuv444p", "-flags +ildct", "-flags +ildct -s 32x32", ""};
    std::string stream, expected;
    for (const std::string& part : parts) {
        ffmpeg(folder, pattern("64x48", 0.2) + part + " part.h264");
        stream += folder.read("part.h264");
        // The interlaced parts come out deinterlaced, so the reference needs yadif too, in the
        // mode that gives one picture for each one it takes.
        const bool interlaced = part.starts_with("-flags");
        expected += referenceBytes(folder, "part.h264", (interlaced ? "yadif=0:-1:0," : "") + asRGB(64, 48));
    }
    folder.write("a.h264", stream);

    const TestSource source = openSource("a.h264", kReadVideo);
    ASSERT_EQ(source.video->getWidth(), 64);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const P<IZELPicture> picture = source.video->getNextPicture();
        ASSERT_TRUE(picture);
        const RecordedPicture rgb(picture->getRGBPicture().get());
        // The clock runs on evenly across the joins between the parts.
        EXPECT_NEAR(picture->getTimestamp(), i * 0.04, 0.001);
        // A picture of 64x48 in BGRA has 12288 bytes, so picture 2 starts at byte 24576 of the
        // reference.
        expectNear(rgb.bytes, expected.substr(i * rgb.bytes.size(), rgb.bytes.size()));
    }
    EXPECT_FALSE(source.video->getNextPicture());
}

} // namespace
} // namespace zel2::common
