/*
 * Checks what a source keeps, drops and delivers when a host reads its two streams unevenly, in
 * turns or from several threads. The files hold noise as uncompressed samples, so a chunk that is
 * lost, repeated or misplaced shows up when its bytes are compared with what ffmpeg decodes from
 * the same file. Most tests read through readOnly, which leaves the other stream waiting, and then
 * look at what is left of that one. Seeks in between must bring back a full set of data.
 */
#include <future>
#include <random>
#include <thread>

#include "tests/plugin/sound/Signals.h"

namespace zel2::common {
namespace {

class Queues : public ThreadingTest {
protected:
    // Eight seconds have 200 pictures and 375 blocks of audio. Returns the samples.
    std::string makeFile(const std::string& name, const std::string& options = "", double seconds = 8) {
        // The options stand after the inputs and before the output's name, so they apply to the
        // writing of the file.
        ffmpeg(folder, noiseInput(seconds) + videoInput(seconds) + "-c:v mpeg4 -c:a pcm_s16le " + options + " " + name);
        return ffmpeg(folder, "-i " + name + " -f s16le -");
    }
};
INSTANTIATE_THREADING_TESTS(Queues);

// The source is taken by value, so narrowing the flags leaves the caller's as they were. The copy
// reads on from the same position, which lets calls take turns.
Recording readOnly(unsigned stream, TestSource source, int maxItems = INT_MAX) {
    source.flags = stream;
    return readAll(source, maxItems);
}

TEST_P(Queues, AHostThatReadsInStepLosesNothingHoweverTheFileIsInterleaved) {
    const std::pair<const char*, const char*> files[] = {
        {"even.mkv", ""},
        {"audio-early.mkv", "-audio_preload 6000000"},
        {"audio-first.mkv", "-chunk_size 10000000"},
        {"video-first.mkv", "-chunk_size 10000000 -map 0 -map 1"},
    };
    for (const auto& [name, options] : files) {
        SCOPED_TRACE(name);
        const std::string samples = makeFile(name, options);
        const TestSource source = openSource(name, kReadBoth);
        const Recording all = readAll(source);
        EXPECT_EQ(all.pictures.size(), 200u);
        EXPECT_TRUE(isSame(all.pcm(), samples));
        // Two seconds are 50 pictures, so 150 of the 200 are left.
        source->seek(2);
        const Recording rest = readAll(source);
        EXPECT_EQ(rest.pictures.size(), 150u);
        EXPECT_NEAR(secondsOf(rest), 6, 0.001);
    }
}

TEST_P(Queues, NorDoesAHostThatTakesTurnsOfTwoSeconds) {
    // Input 0 is the noise and input 1 the video, so each stream is once the first in the file.
    for (const std::string order : {"-map 0 -map 1", "-map 1 -map 0"}) {
        makeFile("a.mkv", "-chunk_size 10000000 " + order);
        const TestSource source = openSource("a.mkv", kReadBoth);
        for (int turn = 0; turn < 4; ++turn) {
            // Fifty pictures are two seconds: turn 1 ends with number 99, at 3.96. The 93 blocks
            // of sound last 1.984 seconds, so four turns take 372 of the 375. Both counts stay
            // below the hundred items that the next test expects to be kept.
            EXPECT_NEAR(readOnly(kReadVideo, source, 50).pictures.at(49).time, turn * 2 + 1.96, 1e-6);
            EXPECT_NEAR(readOnly(kReadAudio, source, 93).chunks.at(92).time, (turn * 93 + 92) * 1024 / 48000.0, 1e-6);
        }
    }
}

TEST_P(Queues, OfANeglectedStreamAHundredItemsAreKept) {
    // At the file's end there may also be packets that were read ahead, and never had to give way.
    const size_t most = GetParam() ? 205 : 105;
    const std::string samples = makeFile("a.mkv", "", 10);
    const TestSource source = openSource("a.mkv", kReadBoth);
    EXPECT_TRUE(isSame(readOnly(kReadAudio, source).pcm(), samples));
    const std::vector<RecordedPicture> pictures = readOnly(kReadVideo, source).pictures;
    EXPECT_LE(pictures.size(), most);
    // Picture 99 is still at 3.96, so the oldest hundred are kept and it is later ones that give
    // way.
    EXPECT_NEAR(pictures.at(99).time, 3.96, 1e-6);

    // The seek must fetch the dropped pictures again. Then the roles change: the video is read to
    // its end while the sound waits.
    source->seek(0);
    EXPECT_EQ(readOnly(kReadVideo, source).pictures.size(), 250u);
    const Recording audio = readOnly(kReadAudio, source);
    EXPECT_LE(audio.chunks.size(), most);
    EXPECT_TRUE(audio.pcm().starts_with(samples.substr(0, 100 * 4096)));
}

TEST_P(Queues, AudioThatWasNeglectedForAWhileComesBackAtItsOwnTime) {
    const std::string samples = makeFile("a.mov");
    const TestSource source = openSource("a.mov", kReadBoth);
    // These are six seconds of video, far more sound than a hundred blocks, so some of it is lost.
    for (int i = 0; i < 150; ++i)
        source.video->getNextPicture();
    const Recording rest = readAll(source);
    // The chunks may have a gap between them, so each is compared at the place its own time names:
    // 0.5 is frame 24000, byte 96000. Rounding keeps an inexact time from pointing one frame too
    // low.
    for (const RecordedChunk& chunk : rest.chunks)
        ASSERT_TRUE(isSame(chunk.bytes, samples.substr(4 * std::lround(chunk.time * 48000), chunk.bytes.size())));
    EXPECT_GT(rest.chunks.back().time, 7.9);
}

TEST_P(Queues, ReadingAheadFillsTheBufferAndStopsThere) {
    const std::string samples = makeFile("a.mkv");
    const TestSource source = openSource("a.mkv", kReadBoth);
    while (source->getBufferFillPercentage() != 100)
        std::this_thread::yield();
    // Gives a reader that fails to stop the time to pile up more blocks.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(host->guardedMemory->getLiveBlockCount(), 50);
    EXPECT_TRUE(isSame(readAll(source).pcm(), samples));
    // The source is still held here, so close() itself has to give back all its memory.
    source->close();
    EXPECT_EQ(host->guardedMemory->getLiveBlockCount(), 0);
}

TEST_P(Queues, TwoThreadsMayReadAStreamEachBetweenSeeks) {
    const std::string samples = makeFile("a.mov");
    const TestSource source = openSource("a.mov", kReadBoth);
    // The default seed repeats the same sequence in every run.
    std::mt19937 random;
    for (int round = 0; round < 30; ++round) {
        // Less than 100 items remain, so neither thread can neglect the other.
        const size_t picture = 160 + random() % 40;
        // Nothing is read after the first seek, so whatever it set going must not show up after
        // the second.
        source->seek(static_cast<double>(random() % 8));
        source->seek(static_cast<double>(picture) / 25);
        auto audio = std::async(std::launch::async, [&] { return readOnly(kReadAudio, source); });
        ASSERT_EQ(readOnly(kReadVideo, source).pictures.size(), 200 - picture);
        // A picture lasts 7680 bytes of sound: from picture 160, at 6.4 seconds, the samples start
        // at byte 1228800.
        ASSERT_TRUE(isSame(audio.get().pcm(), samples.substr(picture * kBytesPerSecond / 25)));
    }
}

TEST_P(Queues, TwoThreadsMayShareAStream) {
    const std::string samples = makeFile("a.mov");
    const TestSource source = openSource("a.mov", kReadAudio);
    // Reads until the source returns null at the end.
    const auto takeAll = [&] {
        std::vector<RecordedChunk> chunks;
        while (const P<audio::IAudioChunk> chunk = source.audio->getNextAudioChunk())
            chunks.emplace_back(chunk.get());
        return chunks;
    };
    for (int round = 0; round < 3; ++round) {
        source->seek(round);
        auto other = std::async(std::launch::async, takeAll);
        Recording rest;
        rest.chunks = takeAll();
        std::ranges::move(other.get(), std::back_inserter(rest.chunks));
        // Each thread gets an arbitrary share of the chunks. Sorted by time, they must form the
        // whole sound again, with none missing or delivered twice.
        std::ranges::sort(rest.chunks, {}, &RecordedChunk::time);
        ASSERT_TRUE(isSame(rest.pcm(), samples.substr(round * kBytesPerSecond)));
        ASSERT_TRUE(isGapless(rest, round));
    }
}

} // namespace
} // namespace zel2::common
