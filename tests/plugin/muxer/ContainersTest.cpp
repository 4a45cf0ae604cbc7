#include <array>
#include <map>
#include <set>

#include "data/stream/StreamErrors.h"
#include "tests/plugin/muxer/MuxerFixture.h"

namespace zel2::common {
namespace {

using namespace testing;

constexpr double kFrame = 0.04;

class Muxing : public MuxerTest {
protected:
    void expectEvenTimes(const Frames& pictures) const {
        // The decoder has to guess the times of the last pictures, where a container holds only decoding times.
        for (size_t i = 1; i + 2 < pictures.times.size(); ++i)
            ASSERT_NEAR(pictures.times[i] - pictures.times[0], i * kFrame, 0.002) << "picture " << i;
    }

    // Has the plug-in encode "original.mov": its pictures if the name starts with a "v", and else its sound.
    std::string encode(const std::string& name) const {
        const FormatOptions options = {.nWidth = 176,
                                       .nHeight = 144,
                                       .nGopSize = 12,
                                       .nMaxBFrames = 2,
                                       .nVideoBitRate = 1'000'000,
                                       .nTimeBaseNum = 1,
                                       .nTimeBaseDen = 25,
                                       .nSampleRate = 48000,
                                       .nChannels = 2,
                                       .nBytesPerSample = 2,
                                       .nAudioBitRate = 192};
        const bool isVideo = name.starts_with('v');
        const TestSource source = openSource("original.mov", isVideo ? kReadVideo : kReadAudio);
        const P<IFormat> format =
            plugin->createFormat(folder.uri(name).get(), isVideo ? kWriteVideo : kWriteAudio, 0, &options);
        format->open();
        if (isVideo) {
            while (const P<IZELPicture> picture = source.video->getNextPicture())
                castOrThrow<IVideoFormat>(format.get())->writePicture(picture.get());
        } else {
            while (const P<audio::IAudioChunk> chunk = source.audio->getNextAudioChunk())
                castOrThrow<IAudioFormat>(format.get())->writeAudio(chunk.get());
        }
        format->close();
        return folder.read(name);
    }

    // A raw stream, and a side file with the times that the same pictures have in an MP4.
    void make264(const std::string& name) const {
        make({"-map 0 -c:v libx264 -bf 3 -g 20 timed.mp4"});
        ffmpeg(folder, "-i timed.mp4 -c copy -f h264 " + name);
        std::istringstream lines(ffprobe(folder, "-show_entries packet=pts,dts,flags -of csv=p=0 timed.mp4"));
        std::string records;
        int pts = 0, dts = 0;
        char key = 0;
        for (std::string line; lines >> line && std::sscanf(line.c_str(), "%d,%d,%c", &pts, &dts, &key) == 3;) {
            constexpr int kTicksPerFrame = 512;
            const int64_t times[] = {pts / kTicksPerFrame, dts / kTicksPerFrame};
            records.append(1, key == 'K').append(reinterpret_cast<const char*>(times), sizeof(times));
        }
        folder.write(name + ".metadata", records);
    }
};

TEST_F(Muxing, KeepsEveryPictureAndSampleInStep) {
    const std::string mpeg2 = "-map 0 -c:v mpeg2video -bf 2 ", mpeg4 = "-map 0 -c:v mpeg4 -bf 2 ";
    const std::string h264 = "-map 0 -c:v libx264 -bf 3 -g 20 ";
    make({mpeg2 + "2.m2v", mpeg2 + "2.mpg", mpeg2 + "2.ts", mpeg4 + "4.avi", mpeg4 + "4.mp4", mpeg4 + "4.mkv",
          h264 + "h.mp4", h264 + "h.ts", h264 + "h.mkv", h264 + "h.avi", h264 + "h.h264", h264 + "-bf 0 plain.h264",
          "-map 1 a.aac", "-map 1 a.m4a", "-map 1 a.ac3", "-map 1 a.mp2", "-map 1 a.wav",
          "-map 1 -output_ts_offset 100 a.ts"});
    const struct {
        std::string video, sound;
        Names containers;
    } cases[] = {
        {"2.m2v", "a.mp2", {"mpg", "ts", "mkv", "avi"}},
        {"2.mpg", "a.aac", {"ts", "mkv"}},
        {"2.ts", "a.ac3", {"mpg", "ts", "mov"}},
        {"4.avi", "a.aac", {"mp4", "mkv", "ts", "avi"}},
        {"4.mp4", "a.ac3", {"MP4", "ts", "avi", "mpg"}},
        {"4.mkv", "a.wav", {"avi", "mov"}},
        {"h.mp4", "a.m4a", {"mp4", "ts"}},
        {"h.mp4", "a.ts", {"avi", "mpg", "mkv"}},
        {"h.ts", "a.aac", {"mp4", "mkv", "avi"}},
        {"h.mkv", "a.ac3", {"mp4", "ts"}},
        {"h.avi", "a.aac", {"mp4"}},
        {"h.h264", "a.aac", {"mp4", "mkv"}},
        {"plain.h264", "a.ac3", {"mp4"}},
    };
    std::set<std::string> videos, sounds;
    for (const auto& [video, sound, containers] : cases) {
        for (const std::string& container : containers) {
            const std::string name = video + "+" + sound + "." + container;
            ASSERT_NO_THROW(mux(name, {video, sound})) << name;
            videos.insert({video, name});
            sounds.insert({sound, name});
        }
    }
    decode({videos.begin(), videos.end()}, {sounds.begin(), sounds.end()});

    for (const auto& [video, sound, containers] : cases) {
        for (const std::string& container : containers) {
            const std::string name = video + "+" + sound + "." + container;
            SCOPED_TRACE(name);
            const Frames pictures = getPictures(name), samples = getSound(name);
            ASSERT_THAT(pictures.checksums, SizeIs(50));
            EXPECT_EQ(pictures.checksums, getPictures(video).checksums);
            // FFmpeg's reader mistimes small MPEG-4 pictures that share a pack, in its own files as well.
            if (video != "4.mp4" || container != "mpg")
                expectEvenTimes(pictures);
            // An M4A hides the encoder's delay, which a transport stream cannot. PCM is read in blocks of any size.
            const int hidden = sound == "a.m4a" && container == "ts";
            if (hidden) {
                EXPECT_THAT(samples.checksums, SizeIs(getSound(sound).checksums.size() + 1));
            } else if (sound != "a.wav") {
                EXPECT_EQ(samples.checksums, getSound(sound).checksums);
            }
            // AVI cannot say that pictures are shown later than they are decoded.
            EXPECT_NEAR(pictures.times[0], samples.times.at(hidden), container == "avi" ? 2.1 * kFrame : 0.002);
        }
    }
    EXPECT_TRUE(ffmpeg(folder, "-i 4.mkv+a.wav.avi -f s16le -") == ffmpeg(folder, "-i a.wav -f s16le -"));
}

TEST_F(Muxing, WritesMp4AsM4vAndMpgAsDvdInAnyCase) {
    make({"-map 0 -c:v mpeg4 v.avi", "-map 1 a.ac3"});
    mux("o.Mp4", {"v.avi", "a.ac3"});
    mux("o.MPG", {"v.avi", "a.ac3"});
    EXPECT_EQ(ffprobe(folder, "-show_entries format_tags=major_brand -of csv=p=0 o.Mp4"), "M4V \n");
    // Of the program streams, only a DVD's has navigation packs, which are private stream 2.
    EXPECT_NE(folder.read("o.MPG").find(std::string("\0\0\1\xBF", 4)), std::string::npos);
}

TEST_F(Muxing, KeepsTheAspectThatTheInputsContainerGives) {
    make({"-map 0 -c:v libx264 square.mp4"});
    ffmpeg(folder, "-i square.mp4 -c copy -aspect 16:9 wide.mkv");
    mux("o.mp4", {"wide.mkv"});
    EXPECT_EQ(ffprobe(folder, "-show_entries stream=sample_aspect_ratio -of csv=p=0 o.mp4"), "16:11\n");
}

TEST_F(Muxing, JoinsWhatTheEncoderWritesAndLeavesTheEncoderAsItWas) {
    make({"-c:v mpeg4 -c:a pcm_s16le original.mov"});
    Names videos = {"v.mp4", "v.avi", "v.mkv", "v.mov", "v.3gp", "v.m2v", "v.mpg", "v.ts"};
    Names sounds = {"a.aac", "a.m4a", "a.ac3", "a.mp2", "a.wma"};
    std::map<std::string, std::string> before;
    for (const Names& names : {videos, sounds}) {
        for (const std::string& name : names)
            before[name] = encode(name);
    }
    EXPECT_EQ(decodingWarnings(folder, videos), "");
    EXPECT_EQ(decodingWarnings(folder, sounds), "");
    const std::array<std::string, 3> cases[] = {
        {"v.mp4", "a.m4a", "1.mp4"},  {"v.avi", "a.aac", "2.mp4"}, {"v.mkv", "a.ac3", "3.mp4"},
        {"v.mov", "a.wma", "4.mkv"},  {"v.mpg", "a.aac", "5.mkv"}, {"v.3gp", "a.mp2", "6.avi"},
        {"v.ts", "a.aac", "7.ts"},    {"v.mp4", "a.mp2", "8.ts"},  {"v.m2v", "a.mp2", "9.mpg"},
        {"v.mpg", "a.ac3", "10.mpg"},
    };
    for (const auto& [video, sound, name] : cases) {
        ASSERT_NO_THROW(mux(name, {video, sound})) << name;
        videos.push_back(name);
        sounds.push_back(name);
    }
    decode(videos, sounds);
    for (const auto& [video, sound, name] : cases) {
        SCOPED_TRACE(name);
        const Frames pictures = getPictures(name), samples = getSound(name);
        ASSERT_THAT(pictures.checksums, AllOf(SizeIs(50), Eq(getPictures(video).checksums)));
        EXPECT_EQ(samples.checksums, getSound(sound).checksums);
        // WMA's decoder drops the first frames, in the input as well.
        EXPECT_NEAR(samples.times.at(0) - pictures.times[0], getSound(sound).times.at(0),
                    name.ends_with("avi") ? 2.1 * kFrame : 0.002);
    }

    // Each container last sees a codec that is not its default, and no stream of the other kind.
    for (const std::string name : {"o.avi", "o.ts", "o.mkv", "o.mp4"})
        mux(name, {"a.ac3"});
    for (const std::string name : {"v.avi", "v.ts", "a.m4a"})
        EXPECT_TRUE(encode(name) == before[name]) << name;
}

TEST_F(Muxing, EndsWithTheShortestInputAndLeavesWholePictures) {
    make({"-map 0 -c:v libx264 -bf 3 h.mp4", "-map 0 -c:v mpeg4 -bf 2 4.avi", "-map 0 -t 1 -c:v mpeg4 short.avi",
          "-map 1 long.ac3", "-map 1 -t 1 0.wav", "-map 1 -t 1.05 1.wav", "-map 1 -t 1.09 2.wav"});
    Names videos = {"h.mp4", "4.avi", "cut.mkv"};
    for (const std::string video : {"h.mp4", "4.avi"}) {
        for (const std::string sound : {"0", "1", "2"})
            mux(videos.emplace_back(video + sound + ".mkv"), {sound + ".wav", video});
    }
    mux("cut.mkv", {"short.avi", "long.ac3"});
    decode(videos, {"cut.mkv"});

    for (const std::string video : {"h.mp4", "4.avi"}) {
        for (const auto& [sound, needed] : {std::pair("0", 25u), std::pair("1", 27u), std::pair("2", 28u)}) {
            SCOPED_TRACE(video + sound);
            const Names kept = getPictures(video + sound + ".mkv").checksums, all = getPictures(video).checksums;
            ASSERT_THAT(kept.size(), AllOf(Ge(needed), Le(needed + 3)));
            EXPECT_EQ(kept, Names(all.begin(), all.begin() + kept.size()));
        }
    }
    EXPECT_THAT(getPictures("cut.mkv").times, SizeIs(25));
    EXPECT_THAT(getSound("cut.mkv").times, SizeIs(32)); // of 32 ms
}

TEST_F(Muxing, TimesRawH264ByItsSideFile) {
    make264("v.264");
    make({"-map 1 a.ac3"});
    const Names outputs = {"o.mp4", "o.mkv", "o.ts", "o.avi", "o.mpg"};
    for (const std::string& output : outputs) {
        std::vector<double> times;
        createMuxer(output, {"v.264", "a.ac3"})->mux(createObject<CProgress>([&](double time) {
                                                         times.push_back(time);
                                                     }).get());
        ASSERT_THAT(times, SizeIs(50));
        for (int i = 0; i < 50; ++i)
            ASSERT_NEAR(times[i], (i - 2) * kFrame, 1e-9);
    }
    decode({"timed.mp4", "o.mp4", "o.mkv", "o.ts", "o.avi", "o.mpg"}, outputs);
    for (const std::string& output : outputs) {
        SCOPED_TRACE(output);
        ASSERT_EQ(getPictures(output).checksums, getPictures("timed.mp4").checksums);
        expectEvenTimes(getPictures(output));
        ASSERT_THAT(getSound(output).times, SizeIs(63));
        EXPECT_NEAR(getPictures(output).times[0], getSound(output).times[0], output == "o.avi" ? 2.1 * kFrame : 0.002);
    }
}

TEST_F(Muxing, ReportsAFaultySideFile) {
    make264("v.264_cuda");
    const std::string records = folder.read("v.264_cuda.metadata");
    const auto withRecords = [&](const std::string& bytes) {
        folder.write("v.264_cuda.metadata", bytes);
        return muxing("o.mp4", {"v.264_cuda"});
    };
    EXPECT_THAT(withRecords(records.substr(0, 49 * 17)), throwsError<CError>("CX264MetadataReader: file is eof"));
    EXPECT_THAT(withRecords(records.substr(0, 40)), throwsError<CEndOfStreamError>());
    EXPECT_THAT(withRecords(records.substr(0, 10 * 17) + records),
                throwsError<CZELError>(StartsWith("CFFmpegMuxer: av_interleaved_write_frame failed")));

    folder.write("alone.264", folder.read("v.264_cuda"));
    EXPECT_THAT(muxing("o.mp4", {"alone.264"}), throwsError<CFileNotFoundError>());

    // The extension is compared with its case, so this one needs no side file, and has no times to report.
    folder.write("alone.264_CUDA", folder.read("v.264_cuda"));
    std::vector<double> times;
    createMuxer("o.mp4", {"alone.264_CUDA"})->mux(createObject<CProgress>([&](double time) {
                                                      times.push_back(time);
                                                  }).get());
    EXPECT_THAT(times, AllOf(SizeIs(50), Each(-1)));
}

} // namespace
} // namespace zel2::common
