/*
 * Drives a video source through its whole life: its answers before open and after close, seeking,
 * start times, lengths, joined files and the errors of a failed open. Each test writes its clips
 * with ffmpeg into the scratch folder, then counts or compares the pictures that readAll or
 * getNextPicture return. At 25 pictures a second, picture n of a clip lies at n * 0.04 s, and most
 * of the expected numbers follow from that.
 */
#include "data/uri/URIErrors.h"
#include "tests/plugin/video/VideoFixture.h"

namespace zel2::common {
namespace {

using VideoSource = ThreadingTest;
INSTANTIATE_THREADING_TESTS(VideoSource);

TEST_P(VideoSource, AnswersBeforeOpenAndAfterCloseAndOpensAgain) {
    // 1.001 s at 30000/1001 pictures a second are exactly 30 pictures.
    ffmpeg(folder, pattern("64x48", 1.001, "30000/1001") + "a.mp4");
    const TestSource source = createSource("a.mp4", kReadVideo);
    // A closed source still answers everything. Duration and width are parameters because they are
    // unknown, -1 and 0, before the first open, but keep their last values after a close.
    const auto expectClosed = [&](double duration, int width) {
        EXPECT_FALSE(source->isOpen());
        EXPECT_DOUBLE_EQ(source->getDuration(), duration);
        EXPECT_DOUBLE_EQ(source.video->peekNextPictureTimestamp(), duration);
        EXPECT_EQ(source.video->getWidth(), width);
        EXPECT_EQ(source.video->getFrameDuration(), 0);
        EXPECT_EQ(source.video->getFrameRateNumerator(), 0);
        EXPECT_FALSE(source.video->getNextPicture());
        // Seeking while closed has to be harmless and must not leave the source at its end.
        source->seek(0.5);
        EXPECT_FALSE(source->isEndOfStream());
        EXPECT_EQ(source->getBufferFillPercentage(), host->threading ? 0 : 100);
        // A closed source holds no block of the host's guarded memory, so buffers and pictures
        // must be given back by then.
        EXPECT_EQ(host->guardedMemory->getLiveBlockCount(), 0);
    };
    expectClosed(-1, 0);
    // The second round shows that close leaves nothing behind that would disturb another open.
    for (int round = 0; round < 2; ++round) {
        source->open();
        EXPECT_NEAR(source->getDuration(), 1.001, 1e-6);
        EXPECT_EQ(source.video->getFrameRateNumerator(), 30000);
        EXPECT_EQ(source.video->getFrameRateDenominator(), 1001);
        EXPECT_DOUBLE_EQ(source.video->getFrameDuration(), 1001 / 30000.0);
        EXPECT_EQ(source.video->getNextPicture()->getTimestamp(), 0);
        source->open(); // changes nothing
        // The first picture is already taken, so a second open that rewound the source would show
        // 0 here.
        EXPECT_NEAR(source.video->peekNextPictureTimestamp(), 1001 / 30000.0, 1e-6);
        // One of the 30 pictures was taken above.
        EXPECT_EQ(readAll(source).pictures.size(), 29u);
        EXPECT_EQ(source.video->peekNextPictureTimestamp(), source->getDuration());
        source->close();
        expectClosed(1.001, 64);
    }
    EXPECT_THAT(
        host->log->getMessages(IHostLog::kInformation),
        testing::Contains(testing::EndsWith("a.mp4\n\tsize: 64x48\n\tframerate: 30000/1001\n\tduration: 1.00")));
}

TEST_P(VideoSource, CountsFromItsStartTime) {
    // A key frame comes at least every 30 pictures, so a start or a seek between two of them has
    // to decode from the earlier one and drop what lies before the target.
    ffmpeg(folder, pattern("64x48", 4) + tone(4.5) + "-c:v libx264 -g 30 a.ts");
    // Read from the beginning without seeking, these pictures are the reference for the bytes and
    // times after each seek.
    const auto all = readAll(openSource("a.ts", kReadVideo)).pictures;
    const TestSource source = createSource("a.ts", kReadBoth);
    source->setStartTime(1.4);
    source->open();
    // Times count from the start time: picture 35 lies at 1.4 s in the file and so at 0 here.
    const auto expectNext = [&](size_t index) {
        const RecordedPicture picture(source.video->getNextPicture().get());
        EXPECT_NEAR(picture.time, all[index].time - 1.4, 1e-6);
        EXPECT_TRUE(picture.bytes == all[index].bytes) << index;
    };
    expectNext(35);
    // The order mixes jumps forwards and backwards, a step to the very next picture and the last
    // picture of all, 99.
    for (const size_t index : {70, 35, 36, 99, 50}) {
        source->seek((index - 35) * 0.04);
        expectNext(index);
    }
    // After picture 50, pictures 51 to 99 are left.
    EXPECT_EQ(readAll(source).pictures.size(), 49u);
}

// A picture at the start time is at 0 on the host's clock, however the two times round: a host that keeps what lies at
// 0 or later would drop it at -2.8e-17.
TEST_P(VideoSource, APictureAtTheStartTimeIsAtZero) {
    ffmpeg(folder, pattern("64x48", 2) + "-c:v libx264 a.mp4");
    const TestSource source = createSource("a.mp4", kReadVideo);
    source->open();
    // The clip has 50 pictures, so each of these start times falls on one. The source stays open,
    // and the seek to 0 goes to the new start time.
    for (int frame = 1; frame < 40; ++frame) {
        source->setStartTime(frame * 0.04);
        source->seek(0);
        // Compared exactly, since a tolerance would hide the tiny negative value.
        EXPECT_EQ(source.video->peekNextPictureTimestamp(), 0.0) << frame;
        EXPECT_EQ(RecordedPicture(source.video->getNextPicture().get()).time, 0.0) << frame;
    }
}

TEST_P(VideoSource, FindsBothStreamsInTheSecondPartOfAJoinedFile) {
    // Both halves carry the same time stamps, so the clock of the joined file jumps back after 2
    // s. Second 3 is therefore the middle of the second half.
    ffmpeg(folder, pattern("64x48", 2) + tone(2) + "part.ts && cat part.ts part.ts >a.ts");
    const TestSource source = openSource("a.ts", kReadBoth);
    source->seek(3);
    const Recording rest = readAll(source);
    // One second is left: 25 pictures, and 48000 * 4 bytes of sound.
    EXPECT_EQ(rest.pictures.size(), 25u);
    ASSERT_FALSE(rest.chunks.empty());
    EXPECT_NEAR(rest.chunks.front().time, 3, 0.001);
    EXPECT_NEAR(rest.pcm().size() / (48000 * 4.0), 1, 0.04);
}

// FFmpeg reckons the length of a bare MPEG-1 stream from the rate that its header names, which an encoder of a
// variable rate writes as the highest there is.
TEST_P(VideoSource, AnswersNoLengthThatTheFileDoesNotKnow) {
    // A bare stream has to answer -1 for an unknown length, while the same codec in a container
    // that keeps times has to answer 10 s.
    const struct {
        std::string name, codec;
        double duration;
    } files[] = {{"raw.m1v", "mpeg1video", -1},
                 {"raw.m2v", "mpeg2video", -1},
                 {"raw.264", "libx264", -1},
                 {"a.mpg", "mpeg1video", 10},
                 {"a.mkv", "mpeg1video", 10}};
    for (const auto& [name, codec, duration] : files) {
        ffmpeg(folder, pattern("64x48", 10) + "-c:v " + codec + ' ' + name);
        const TestSource source = openSource(name, kReadVideo);
        EXPECT_NEAR(source->getDuration(), duration, 0.001) << name;
        // Even with no length known, all 10 * 25 pictures are delivered.
        EXPECT_EQ(readAll(source).pictures.size(), 250u) << name;
    }
    // The reckoning holds for a sound of a constant rate, and a cover is no stream of pictures.
    ffmpeg(folder, tone(3) + pattern("64x48", 0.04) +
                       "-map 0 -map 1 -c:v mjpeg -disposition:v attached_pic -b:a 128k -write_xing 0 cover.mp3");
    // No header states the length here, so it follows from the rate: 3 s at 128k are about 48000
    // bytes of sound.
    EXPECT_NEAR(openSource("cover.mp3", kReadAudio)->getDuration(), 3, 0.05);
}

TEST_P(VideoSource, SaysWhyItCannotOpenAndStaysClosed) {
    ffmpeg(folder, tone(0.2) + "sound.wav");
    ffmpeg(folder, pattern("64x48", 0.2) + tone(0.2) + "a.mp4");
    folder.write("text.mp4", "This is no film.");
    // A mask such as ~kCodecH264 allows every codec but that one.
    const struct {
        std::string name;
        uint64_t mask;
        std::string message;
    } cases[] = {
        {"text.mp4", kAllCodecs, "avformat_open_input failed"},
        {"sound.wav", kAllCodecs, "could not open video file with (videotrack not found) oxu_ffmpeg plugin"},
        {"a.mp4", ~kCodecH264, "codec in file not supported"},
        {"a.mp4", ~kCodecAac, "codec in file not supported"}, // although no audio is wanted
    };
    for (const auto& [name, mask, message] : cases) {
        host->codecMask = mask;
        const TestSource source = createSource(name, kReadVideo);
        EXPECT_THAT([&] { source->open(); }, throwsError<CZELError>(message));
        EXPECT_FALSE(source->isOpen());
        // Windows refuses to write to a file that someone holds open without sharing it for
        // writing, so a handle left by the failed open shows up here. The same bytes go back,
        // which keeps a.mp4 usable for the next case.
        EXPECT_NO_THROW(folder.write(name, folder.read(name))) << "the file is still in use";
    }
    // A missing file has an error type of its own. The mask of the last case is still set and must
    // not matter.
    EXPECT_THROW(openSource("missing.mp4", kReadVideo), CFileNotFoundError);
}

TEST_P(VideoSource, GivesNoPicturesUnlessTheyAreWanted) {
    ffmpeg(folder, pattern("64x48", 0.2) + tone(0.2) + "a.mp4");
    const TestSource source = openSource("a.mp4", kReadAudio);
    // Without pictures the display size is 1x1 and not 0x0.
    EXPECT_EQ(source.video->getDisplayWidth(), 1);
    EXPECT_EQ(source.video->getDisplayHeight(), 1);
    // An error and not a null picture, which would look like the end of the stream.
    EXPECT_THAT([&] { source.video->getNextPicture(); },
                throwsError<CZELError>("CFFmpegVideo::getNextPicture called, but bNeedVideo is false."));
    EXPECT_THAT([&] { source.video->peekNextPictureTimestamp(); },
                throwsError<CZELError>("CFFmpegVideo::peekNextPictureTimestamp called, but bNeedVideo is false."));
}

TEST_P(VideoSource, OpensNoFileThatAPlaylistNames) {
    ffmpeg(folder, pattern("64x48", 0.4) + "secret.ts");
    const std::string secret = (folder.path().filename() / "secret.ts").generic_string();
    // The same clip is named once by an ffconcat script and once by an HLS playlist, both under
    // the name list.m3u8.
    const std::string playlists[] = {
        "ffconcat version 1.0\nfile " + secret + '\n',
        "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:1,\n" + secret + "\n#EXT-X-ENDLIST\n"};
    for (const std::string& playlist : playlists) {
        folder.write("list.m3u8", playlist);
        EXPECT_THROW(openSource("list.m3u8", kReadVideo), CZELError);
    }
}

} // namespace
} // namespace zel2::common
