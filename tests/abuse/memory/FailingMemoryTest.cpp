/*
 * Runs one fixed job of decoding, converting and encoding again and again, each time with a chosen
 * memory request of the host failing, and expects COutOfmemoryException and no block left alive.
 * Two clean runs come first: they count the requests and show that the count repeats, without
 * which a request's number would mean nothing. One failure is then spent before the levels are
 * taken, so that the comparison at the end covers just the loop over the chosen requests.
 */
#include <cstdio>
#include <random>
#include <set>

#include "tests/support/AbuseCase.h"
#include "tests/support/Levels.h"
#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {
namespace {

constexpr FormatOptions kOptions = {.nWidth = 64,
                                    .nHeight = 48,
                                    .nGopSize = 12,
                                    .nVideoBitRate = 400'000,
                                    .nTimeBaseNum = 1,
                                    .nTimeBaseDen = 25,
                                    .nSampleRate = 44100,
                                    .nChannels = 2,
                                    .nBytesPerSample = 2,
                                    .nAudioBitRate = 128};

// Whether the host runs out of memory once, or for good.
class FailingMemory : public PluginTest, public testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    FailingMemory() {
        ffmpeg(folder,
               "-f lavfi -i testsrc=s=64x48:r=25:d=0.6,format=yuv420p -f lavfi -i sine=r=48000:d=0.6 "
               "-c:v mpeg4 -c:a aac -g 6 -threads 1 -bitexact a.mkv");
        host->threading = std::get<0>(GetParam());
        host->log->recording = false;
    }

    // All that takes the host's memory: decoding, resampling, converting pictures and encoding them and the sound.
    void work() const {
        // The clip holds sound at 48000 Hz, so asking for 44100 makes the resampler run and take
        // memory too.
        const TestSource source =
            openSource("a.mkv", kReadBoth, {.nSampleRate = 44100, .nChannels = 2, .nBytesPerSample = 2});
        const P<IFormat> video = plugin->createFormat(folder.uri("v.avi").get(), kWriteVideo, 0, &kOptions);
        const P<IFormat> sound = plugin->createFormat(folder.uri("a.mp2").get(), kWriteAudio, 0, &kOptions);
        video->open();
        sound->open();
        while (const P<IZELPicture> picture = source.video->getNextPicture()) {
            castOrThrow<IVideoFormat>(video.get())->writePicture(picture.get());
            static_cast<void>(picture->getRGBData(2, 2, 16, 8));
            static_cast<void>(picture->getRGBPicture());
        }
        while (const P<audio::IAudioChunk> chunk = source.audio->getNextAudioChunk())
            castOrThrow<IAudioFormat>(sound.get())->writeAudio(chunk.get());
        // A failure that throws above skips these calls, so giving back the memory then rests on
        // the destructors of the locals.
        video->close();
        sound->close();
        source->close();
    }
};
INSTANTIATE_TEST_SUITE_P(, FailingMemory, testing::Combine(testing::Bool(), testing::Bool()), [](const auto& run) {
    return std::string(std::get<0>(run.param) ? "Threaded" : "Unthreaded") +
           (std::get<1>(run.param) ? "ForGood" : "Once");
});

TEST_P(FailingMemory, IsAnErrorWhereverItStrikesAndLeaksNothing) {
    CGuardedMemoryManager& memory = *host->guardedMemory;
    work();
    EXPECT_EQ(decodingWarnings(folder, {"v.avi", "a.mp2"}), "");
    const int requests = memory.getRequestCount();
    work();
    // The count runs on from the first pass, hence twice. It asserts, since every number chosen
    // below rests on it.
    ASSERT_EQ(memory.getRequestCount(), 2 * requests) << "the same work should ask as often";
    // The short form tries the first blocks, which are the first of their kinds, and a seeded choice of the rest.
    std::set<int> tried;
    std::mt19937 random(abuseSeed(0));
    // With 600 requests the divisor is 600 / 12 + 1 = 51, so the 588 after the first twelve add
    // about a dozen more.
    for (int k = 1; k <= requests; ++k)
        if (isLongAbuse() || k <= 12 || random() % (requests / 12 + 1) == 0)
            tried.insert(k);
    // The first failure makes what lasts, such as the unwinder's tables.
    memory.failAt(requests / 2, std::get<1>(GetParam()));
    EXPECT_THROW(work(), COutOfmemoryException);
    memory.failAt(0);
    const Levels before = Levels::now({&memory});
    for (const int k : tried) {
        const AbuseCase current("block " + std::to_string(k) + " of " + std::to_string(requests) + " fails");
        memory.failAt(k, std::get<1>(GetParam()));
        EXPECT_THROW(work(), COutOfmemoryException) << "block " << k << " of " << requests;
        memory.failAt(0);
        // Checked after each failure, so that a leak is tied to the request that caused it.
        EXPECT_EQ(memory.getLiveBlockCount(), 0) << k;
    }
    expectBackAt(Levels::now({&memory}), before);
    std::printf("%zu of %d blocks failed in turn.\n", tried.size(), requests);
}

} // namespace
} // namespace zel2::common
