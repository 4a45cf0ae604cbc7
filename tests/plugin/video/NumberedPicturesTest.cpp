#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <sstream>

#include "tests/plugin/video/VideoFixture.h"

// Pictures that name their own index, so that each picture's time is known from what it shows and not from what a
// decoder or a writer says of it.
namespace zel2::common {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kBits = 16;
constexpr int kBlockWidth = kWidth / kBits;
constexpr int kBandHeight = kHeight / 4;
constexpr double kFrameDuration = 0.04;
constexpr int kPictureCount = 250;

// Four bands of black and white blocks: the index, its inverse, the index, its inverse.
std::string makeNumberedPictures(int count) {
    std::string pictures;
    pictures.reserve(static_cast<size_t>(count) * kWidth * kHeight * 3 / 2);
    for (int index = 0; index < count; ++index) {
        for (int row = 0; row < kHeight; ++row) {
            const int band = row / kBandHeight;
            const unsigned value = band % 2 ? ~index : index;
            for (int bit = kBits - 1; bit >= 0; --bit)
                pictures.append(kBlockWidth, (value >> bit) & 1 ? '\xEB' : '\x10');
        }
        pictures.append(kWidth * kHeight / 2, '\x80');
    }
    return pictures;
}

// None when the bands disagree, as in a picture that no decoder made from the file.
std::optional<int> readNumber(std::string_view luma) {
    unsigned bands[4] = {};
    for (int band = 0; band < 4; ++band) {
        for (int bit = 0; bit < kBits; ++bit) {
            int sum = 0;
            for (int dy = -2; dy < 2; ++dy) {
                for (int dx = -2; dx < 2; ++dx) {
                    const int row = band * kBandHeight + kBandHeight / 2 + dy;
                    sum += static_cast<unsigned char>(luma[row * kWidth + bit * kBlockWidth + kBlockWidth / 2 + dx]);
                }
            }
            bands[band] = bands[band] << 1 | (sum > 128 * 16);
        }
    }
    const unsigned mask = (1u << kBits) - 1;
    if (bands[0] != bands[2] || bands[1] != bands[3] || bands[1] != (~bands[0] & mask))
        return std::nullopt;
    return static_cast<int>(bands[0]);
}

struct Shown {
    std::optional<int> number;
    long milliseconds;

    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    if (shown.number)
        *out << "picture " << *shown.number;
    else
        *out << "a picture without a number";
    *out << " at " << shown.milliseconds << " ms";
}

Shown toShown(const RecordedPicture& picture) {
    return {readNumber(std::string_view(picture.bytes).substr(0, kWidth * kHeight)), std::lround(picture.time * 1000)};
}

// A picture comes at the time of its number; one that the file shows again, for the next frame.
std::vector<Shown> timeByNumbers(const std::vector<int>& numbers) {
    std::vector<Shown> shown;
    for (const int number : numbers) {
        const bool isAgain = !shown.empty() && shown.back().number == number;
        shown.push_back(
            {number, isAgain ? shown.back().milliseconds + 40 : std::lround(number * kFrameDuration * 1000)});
    }
    return shown;
}

struct Clip {
    std::string name;
    std::string making; // a command
};

void PrintTo(const Clip& clip, std::ostream* out) {
    *out << clip.name;
}

const std::string kEncode = "ffmpeg -v error -f rawvideo -s 320x240 -r 25 -i numbered.yuv -g 25 ";
// As the writers store it that give each packet the next number, whatever it holds.
const std::string kRepack = " -c copy -bsf:v setts=ts=N ";

const Clip kClips[] = {
    {"xvid_one_b_frame.avi", kEncode + "-c:v libxvid -bf 1 xvid_one_b_frame.avi"},
    {"xvid_two_b_frames.avi", kEncode + "-c:v libxvid -bf 2 xvid_two_b_frames.avi"},
    // Its encoder holds a third picture back only once it first puts three B-frames in a row.
    {"xvid_three_b_frames.avi", kEncode + "-c:v libxvid -bf 3 xvid_three_b_frames.avi"},
    {"packed_one_b_frame.avi",
     kEncode + "-c:v libxvid -bf 1 x.avi && ffmpeg -v error -i x.avi" + kRepack + "packed_one_b_frame.avi"},
    {"packed_two_b_frames.avi",
     kEncode + "-c:v libxvid -bf 2 x.avi && ffmpeg -v error -i x.avi" + kRepack + "packed_two_b_frames.avi"},
    // The writer drops a picture: the one before it is shown for longer.
    {"xvid_dropped_picture.avi", kEncode + "-vf \"select='not(eq(n,100))'\" -fps_mode passthrough -c:v libxvid -bf 2 "
                                           "xvid_dropped_picture.avi"},
    {"dropped_picture_without_b_frames.avi", kEncode + "-vf \"select='not(eq(n,100))'\" -fps_mode passthrough "
                                                       "-c:v libxvid -bf 0 dropped_picture_without_b_frames.avi"},
    // Cut off before its index, as when the writer stopped: FFmpeg shortens the length by the bytes that are missing,
    // and knows of no empty slot before it comes to it.
    {"cut_off.avi", kEncode +
                        "-c:v libxvid -bf 2 x.avi && head -c $(grep -obUa idx1 x.avi | tail -1 | cut -d: -f1) x.avi "
                        ">cut_off.avi"},
    {"cut_off_without_b_frames.avi", kEncode +
                                         "-c:v libxvid -bf 0 x.avi && head -c $(grep -obUa idx1 x.avi | tail -1 | "
                                         "cut -d: -f1) x.avi >cut_off_without_b_frames.avi"},
    // Copied with its decoding times for presentation times.
    {"xvid_two_b_frames.mp4",
     kEncode + "-c:v libxvid -bf 2 x.avi && ffmpeg -v error -i x.avi -c copy xvid_two_b_frames.mp4"},
    {"xvid_without_b_frames.avi", kEncode + "-c:v libxvid -bf 0 xvid_without_b_frames.avi"},
    {"mpeg4_two_b_frames.avi", kEncode + "-c:v mpeg4 -bf 2 mpeg4_two_b_frames.avi"},
};

class NumberedPictures : public PluginTest, public testing::WithParamInterface<Clip> {
protected:
    void SetUp() override {
        folder.write("numbered.yuv", makeNumberedPictures(kPictureCount));
        runUnix(folder, GetParam().making);
        // Debian's ffmpeg tells which pictures the file holds, and which are key frames; their times are no reference.
        const std::string luma =
            ffmpeg(folder, "-i " + GetParam().name + " -fps_mode passthrough -pix_fmt gray -f rawvideo -");
        std::istringstream types(ffprobe(folder,
                                         "-v error -select_streams v -show_entries frame=pict_type -of "
                                         "csv=p=0 " +
                                             GetParam().name));
        for (std::string type; std::getline(types, type);) {
            const size_t index = numbers.size();
            ASSERT_LT(index * kWidth * kHeight, luma.size());
            const std::optional<int> number = readNumber(std::string_view(luma).substr(index * kWidth * kHeight));
            ASSERT_TRUE(number) << "ffmpeg's picture " << index;
            numbers.push_back(*number);
            if (type == "I")
                keyFrames.push_back(*number);
        }
        ASSERT_GT(keyFrames.size(), 5u);
    }

    // What the first picture at or after that time is.
    std::vector<Shown> expectedAfter(double target, size_t count) const {
        std::vector<Shown> expected;
        for (const Shown& shown : timeByNumbers(numbers)) {
            if (shown.milliseconds >= std::lround(target * 1000) && expected.size() < count)
                expected.push_back(shown);
        }
        return expected;
    }

    std::vector<Shown> readShown(const TestSource& source, int count = INT_MAX) const {
        std::vector<Shown> shown;
        for (const RecordedPicture& picture : readAll(source, count).pictures)
            shown.push_back(toShown(picture));
        return shown;
    }

    std::vector<int> numbers; // in the order in which ffmpeg shows them
    std::vector<int> keyFrames;
};

// Every picture that ffmpeg shows, in order, and no other but those that FFmpeg's decoder loses at the end of a packed
// stream.
TEST_P(NumberedPictures, EachPictureComesAtTheTimeOfItsNumber) {
    for (const bool threading : {false, true}) {
        SCOPED_TRACE(threading ? "threaded" : "unthreaded");
        host->threading = threading;
        const std::vector<Shown> shown = readShown(openSource(GetParam().name, kReadVideo));
        std::vector<int> shownNumbers(shown.size());
        std::ranges::transform(shown, shownNumbers.begin(),
                               [](const Shown& picture) { return picture.number.value_or(-1); });
        EXPECT_THAT(shownNumbers, testing::WhenSorted(testing::ElementsAreArray(shownNumbers)));
        const std::vector<Shown> expected = timeByNumbers(shownNumbers);
        std::vector<Shown> wrong;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != expected[i])
                wrong.push_back(shown[i]);
        }
        EXPECT_THAT(wrong, testing::IsEmpty());
        std::vector<int> missing;
        std::ranges::set_difference(numbers, shownNumbers, std::back_inserter(missing));
        EXPECT_THAT(missing, testing::IsEmpty());
        std::vector<int> added;
        std::ranges::set_difference(shownNumbers, numbers, std::back_inserter(added));
        EXPECT_THAT(added, testing::Each(testing::Gt(kPictureCount - 5))) << "beyond ffmpeg's";
    }
}

TEST_P(NumberedPictures, ASeekGivesTheFirstWholePictureAtOrAfterItsTarget) {
    std::vector<double> targets;
    for (size_t i = 0; i < keyFrames.size(); ++i) {
        const double at = keyFrames[i] * kFrameDuration;
        targets.insert(targets.end(), {at, at - 0.02, at + 0.04});
        if (i + 1 < keyFrames.size())
            targets.push_back((keyFrames[i] + keyFrames[i + 1]) / 2.0 * kFrameDuration);
    }
    for (const bool threading : {false, true}) {
        host->threading = threading;
        const TestSource seen = openSource(GetParam().name, kReadVideo);
        for (const double target : targets) {
            SCOPED_TRACE(testing::Message() << (threading ? "threaded" : "unthreaded") << ", a seek to " << target);
            // A source that has not seen the file yet knows less about where its pictures are.
            for (const TestSource& source : {seen, openSource(GetParam().name, kReadVideo)}) {
                source->seek(target);
                EXPECT_EQ(readShown(source, 2), expectedAfter(target, 2));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, NumberedPictures, testing::ValuesIn(kClips), [](const auto& run) {
    std::string name = run.param.name;
    std::ranges::replace(name, '.', '_');
    return name;
});

} // namespace
} // namespace zel2::common
