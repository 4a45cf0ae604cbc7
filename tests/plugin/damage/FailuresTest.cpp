/*
 * Makes the disk or the memory manager fail at chosen points and checks that the error reaches the
 * caller and that no item goes missing. Each test first records an undisturbed run, then repeats
 * it with faults and compares what arrives. After a failure the tests either seek to the start,
 * reopen the source or simply ask again, and the items must match the recording.
 */
#include "tests/support/DiskFault.h"
#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {
namespace {

using testing::HasSubstr;

class Failures : public ThreadingTest {
protected:
    void makeFile(const std::string& name, const std::string& options) {
        // Both inputs are endless, so the options must limit the time with -t. The extension of
        // the name selects the container.
        ffmpeg(folder,
               "-f lavfi -i anoisesrc=r=44100 -f lavfi -i testsrc=s=64x48 -pix_fmt yuv420p " + options + " " + name);
    }

    static void expectAllAgainAfterASeek(const TestSource& source, const Recording& expected) {
        source->seek(0);
        const Recording again = readAll(source);
        EXPECT_EQ(again.pictures, expected.pictures);
        EXPECT_EQ(again.chunks, expected.chunks);
    }
};
INSTANTIATE_THREADING_TESTS(Failures);

// The disk's own error, not one of the plug-in's making.
const auto kThrowsDiskError = throwsError<CError>(testing::AnyOf(HasSubstr("CRC"), HasSubstr("redundancy")));

TEST_P(Failures, AFailingDiskIsNoEndOfTheFile) {
    for (const auto& [name, codec] : {std::pair("a.mkv", "flac"), {"a.mov", "pcm_s16le"}, {"a.ts", "mp2"}}) {
        SCOPED_TRACE(name);
        makeFile(name, std::string("-t 6 -c:v mpeg2video -c:a ") + codec);
        const Recording expected = readAll(openSource(name, kReadBoth));
        // Opened before the fault is set up, so the failure strikes while reading.
        const TestSource source = openSource(name, kReadBoth);
        {
            const DiskFault fault(DiskFault::kReading, 50'000);
            EXPECT_THAT([&] { readAll(source); }, kThrowsDiskError);
            // Pictures that were read before the fault may still come out first, so this goes on
            // until the error. If the failure passed for the end of the file, the loop would stop
            // at null and the expectation would fail.
            const auto takePictures = [&] {
                while (source.video->getNextPicture()) {
                }
            };
            EXPECT_THAT(takePictures, kThrowsDiskError);
            EXPECT_THAT([&] { source.video->peekNextPictureTimestamp(); }, kThrowsDiskError);
            EXPECT_FALSE(source->isEndOfStream());
            EXPECT_THAT([&] { source->seek(5); }, kThrowsDiskError);
            EXPECT_THAT([&] { source.audio->getNextAudioChunk(); }, kThrowsDiskError);
            // What was learned on opening stays available while the disk fails.
            EXPECT_EQ(source.video->getWidth(), 64);
            EXPECT_EQ(source.audio->getAudioStreamInfos()->getCount(), 1);
        }
        // The disk works again here, but the source keeps reporting the error until a seek clears
        // it.
        EXPECT_THAT([&] { source.video->getNextPicture(); }, kThrowsDiskError);
        expectAllAgainAfterASeek(source, expected);
    }
}

TEST_P(Failures, ADiskThatFailsAtAnyPointIsReported) {
    makeFile("a.ts", "-t 1 -c:v mpeg2video -c:a mp2");
    const Recording expected = readAll(openSource("a.ts", kReadBoth));
    const TestSource source = createSource("a.ts", kReadBoth);
    // Each round lets the disk get further before it fails. The loop ends with the first round
    // that reads everything without meeting the fault.
    for (int64_t allowed = 0;; allowed += 24'000) {
        const DiskFault fault(DiskFault::kReading, allowed);
        try {
            source->open();
            EXPECT_EQ(readAll(source).chunks, expected.chunks);
            // A complete result is not enough: if the fault had struck, an error would have been
            // swallowed.
            EXPECT_FALSE(fault.hasStruck());
            break;
        } catch (const CError&) {
            ASSERT_TRUE(fault.hasStruck());
            // Throws the exception being handled once more to apply the matcher, which works only
            // inside the handler.
            EXPECT_THAT([] { throw; }, kThrowsDiskError) << allowed;
        }
        // The same source is opened again in the next round, so a failed attempt must leave it
        // reusable.
        source->close();
    }
}

TEST_P(Failures, NoLackOfMemoryLosesAnItemUnnoticed) {
    makeFile("a.mkv", "-t 0.3 -c:v mpeg4 -c:a ac3");
    const Recording expected = readAll(openSource("a.mkv", kReadBoth));
    // The undisturbed run tells how many requests there are, so the loop can fail them one by one.
    const int requests = host->guardedMemory->getRequestCount();
    for (int failing = 1; failing <= requests; ++failing) {
        SCOPED_TRACE(failing);
        const TestSource source = createSource("a.mkv", kReadBoth);
        host->guardedMemory->failAt(failing);
        // Outside the expectation below, so the lack of memory must show up in reading and not in
        // opening.
        source->open();
        EXPECT_THROW(readAll(source), COutOfmemoryException);
        expectAllAgainAfterASeek(source, expected);
    }
    EXPECT_EQ(host->guardedMemory->getLiveBlockCount(), 0);
}

TEST_P(Failures, AskingAgainAfterALackOfMemoryNeverSkipsSamples) {
    makeFile("a.wav", "-t 0.2");
    const Recording expected = readAll(openSource("a.wav", kReadAudio));
    const int requests = host->guardedMemory->getRequestCount();
    for (int failing = 1; failing <= requests; ++failing) {
        host->guardedMemory->failAt(failing);
        const TestSource source = openSource("a.wav", kReadAudio);
        int failures = 0;
        // next moves on only when a chunk has arrived, so after a failure the chunk that was due
        // must still come. The limit of 3 ends the loop when the source keeps failing.
        for (size_t next = 0; next < expected.chunks.size() && failures < 3;) {
            try {
                const P<audio::IAudioChunk> chunk = source.audio->getNextAudioChunk();
                ASSERT_TRUE(chunk) << failing;
                ASSERT_EQ(RecordedChunk(chunk.get()), expected.chunks[next++]) << failing;
            } catch (const COutOfmemoryException&) {
                ++failures;
            }
        }
        // One failure means that asking again went on without a gap, and three that the source
        // kept refusing. None would mean that the lack of memory went unnoticed.
        EXPECT_THAT(failures, testing::AnyOf(1, 3)) << failing;
    }
}

} // namespace
} // namespace zel2::common
