#include <windows.h>

#include "data/stream/StreamErrors.h"
#include "tests/plugin/muxer/MuxerFixture.h"
#include "tests/support/DiskFault.h"

namespace zel2::common {
namespace {

using namespace testing;

class MuxerFailures : public MuxerTest {
protected:
    MuxerFailures() { make({"-map 0 -c:v mpeg4 -bf 2 -q 2 v.avi", "-map 1 a.ac3", "-map 1 a.wav"}); }

    int64_t sizeOf(const std::string& name) const { return folder.read(name).size(); }

    const Names inputs = {"v.avi", "a.ac3"};
};

TEST_F(MuxerFailures, AFullDiskIsAnErrorWhereverItStrikes) {
    for (const std::string output : {"o.mp4", "o.mkv", "o.avi", "o.ts", "o.mpg"}) {
        mux(output, inputs);
        const int64_t size = sizeOf(output);
        // The last steps meet the writes that go back to complete the header.
        for (int64_t allowed = 0;; allowed += allowed < size - 20000 ? 12000 : std::max<int64_t>(size - allowed, 150)) {
            const DiskFault fault(DiskFault::kWriting, allowed);
            bool hasThrown = false;
            try {
                mux(output, inputs);
            } catch (const CError&) {
                hasThrown = true;
            }
            ASSERT_EQ(hasThrown, fault.hasStruck()) << output << " after " << allowed;
            if (!hasThrown)
                break;
        }
    }
}

TEST_F(MuxerFailures, AReadErrorIsNotTheEndOfAnInput) {
    for (int64_t allowed = 0; allowed < sizeOf("v.avi") + sizeOf("a.ac3"); allowed += 15000) {
        const DiskFault fault(DiskFault::kReading, allowed);
        EXPECT_THAT(muxing("o.mkv", inputs), throwsError<CZELError>(StartsWith("CFFmpegMuxerInput: could not read")))
            << allowed;
    }
}

TEST_F(MuxerFailures, SaysWhatItRefuses) {
    folder.write("kept.mp4", "precious");
    folder.write("junk.avi", std::string(5000, 'x'));
    ffmpeg(folder, "-f data -i junk.avi -map 0 -c copy data.ts");
    const struct {
        std::string output;
        Names inputs;
        std::string message;
    } cases[] = {
        {"kept.mp4", {}, "CFFmpegMuxer: there are no inputs"},
        {"kept.mp4", {"v.avi", "junk.avi"}, "CFFmpegMuxerInput: could not open videofile"},
        {"kept.mp4", {"data.ts"}, "CFFmpegMuxerInput: could not determine stream type"},
        {"o.xyz", inputs, "CFFmpegMuxer: could not find output format for "},
        {"o.mp4", {"v.avi", "a.wav"}, "CFFmpgeMuxer: avformat_write_header failed"},
        {"o.mpg", {"v.avi", "a.wav"}, "CFFmpgeMuxer: avformat_write_header failed"},
        {"o.ts", {"v.avi", "a.wav"}, "CFFmpgeMuxer: avformat_write_header failed"},
    };
    for (const auto& row : cases)
        EXPECT_THAT(muxing(row.output, row.inputs), throwsError<CZELError>(StartsWith(row.message + " Uri: ")));
    EXPECT_EQ(folder.read("kept.mp4"), "precious");

    const std::string video = folder.read("v.avi");
    EXPECT_THAT(muxing("V.AVI", inputs), throwsError<CError>());
    EXPECT_TRUE(folder.read("v.avi") == video);

    host->codecMask = kCodecMpeg4;
    EXPECT_THAT(muxing("o.mkv", inputs), throwsError<CZELError>(HasSubstr("could not find output format")));
}

TEST_F(MuxerFailures, ReleasesItsFilesHoweverItEnds) {
    const P<IMuxer> muxer = createMuxer("o.mp4", inputs);
    const auto expectReleased = [&] {
        for (const char* name : {"o.mp4", "v.avi", "a.ac3"})
            EXPECT_NO_THROW(folder.write(name, folder.read(name))) << name;
    };
    const auto cancelling = createObject<CProgress>([](double time) {
        if (time > 1)
            throw std::runtime_error("cancelled");
    });
    EXPECT_THROW(muxer->mux(cancelling.get()), std::runtime_error);
    expectReleased();

    muxer->mux(nullptr);
    expectReleased();
    mux("fresh.mp4", inputs);
    EXPECT_TRUE(folder.read("o.mp4") == folder.read("fresh.mp4"));
}

MockFunction<void(DWORD)>* pause;

void WINAPI pauseInstead(DWORD milliseconds) {
    pause->Call(milliseconds);
}

TEST_F(MuxerFailures, TriesAnInputAgainAfterTenSeconds) {
    MockFunction<void(DWORD)> sleep;
    pause = &sleep;
    const ImportHook hook(kPluginDll, "Sleep", pauseInstead);
    EXPECT_CALL(sleep, Call(10000)).WillOnce(Return()).WillOnce([&] {
        folder.write("late.avi", folder.read("v.avi"));
    });
    EXPECT_THAT(muxing("o.mp4", {"late.avi"}), throwsError<CFileNotFoundError>());
    EXPECT_FALSE(folder.exists("o.mp4"));
    EXPECT_NO_THROW(mux("o.mp4", {"late.avi"}));
}

} // namespace
} // namespace zel2::common
