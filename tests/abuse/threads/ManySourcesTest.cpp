#include <atomic>
#include <map>
#include <random>
#include <thread>

#include "tests/support/AbuseCase.h"
#include "tests/support/Levels.h"
#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {
namespace {

// What a source delivers after a seek: a few pictures and chunks.
struct Glimpse {
    bool operator==(const Glimpse&) const = default;

    std::vector<RecordedPicture> pictures;
    std::vector<RecordedChunk> chunks;
};

constexpr double kTargets[] = {0, 0.52, 1.0, 1.36, 2.2, 2.96, 3.5, 3.9};

class ManySources : public testing::Test {
protected:
    static constexpr int kThreads = 8;

    ManySources() {
        // Without noise substitution, whose noise goes on where the last decoding left it, AAC decodes alike after any
        // seek.
        ffmpeg(folder,
               "-f lavfi -i testsrc=s=64x48:r=25:d=4,format=yuv420p,noise=alls=6:allf=t -f lavfi -i "
               "sine=r=44100:d=4 -g 12 -bf 2 -c:v libx264 -c:a aac -aac_pns 0 -threads 1 -bitexact a.mp4");
        threaded->threading = true;
        unthreaded->log->recording = threaded->log->recording = false;
    }

    // Opens, seeks and takes a glimpse; seeks again at times, within the same opening.
    Glimpse look(IZELPlugin* plugin, double target, double second = -1) const {
        const TestSource source = createTestSource(*plugin, folder.uri("a.mp4").get(), kReadBoth);
        source->open();
        if (second >= 0) {
            source->seek(second);
            readAll(source, 3);
        }
        source->seek(target);
        Recording recording = readAll(source, 12);
        source->close();
        return {std::move(recording.pictures), std::move(recording.chunks)};
    }

    ScratchFolder folder;
    const P<CTestHost> unthreaded = createObject<CTestHost>(), threaded = createObject<CTestHost>();
};

TEST_F(ManySources, OnEightThreadsDeliverWhatOneDoesAndGiveBackAllTheyTook) {
    const P<IZELPlugin> plugins[] = {loadPlugin(unthreaded.get()), loadPlugin(threaded.get())};
    std::map<double, Glimpse> expected;
    for (const double target : kTargets)
        expected[target] = look(plugins[0].get(), target);
    for (const double target : kTargets)
        ASSERT_EQ(look(plugins[1].get(), target), expected[target]) << target;

    // Returns the number of rounds that failed. Each thread takes the next round, with a seek of its choice.
    const auto runRounds = [&](int rounds, int firstSeed) {
        std::atomic<int> next = 0, failures = 0;
        std::vector<std::thread> threads;
        threads.reserve(kThreads);
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                std::mt19937 random(abuseSeed(firstSeed + thread));
                for (int round; (round = next++) < rounds;) {
                    const double target = kTargets[random() % std::size(kTargets)];
                    const double first = random() % 3 == 0 ? kTargets[random() % std::size(kTargets)] : -1;
                    try {
                        failures += look(plugins[round % 2].get(), target, first) != expected.at(target);
                    } catch (...) {
                        ++failures;
                    }
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        return failures.load();
    };
    // The first threads make what lasts: Wine's own, and FFmpeg's tables.
    ASSERT_EQ(runRounds(2 * kThreads, 0), 0);
    const auto levels = [&] { return Levels::now({unthreaded->guardedMemory.get(), threaded->guardedMemory.get()}); };
    const Levels before = levels();

    const int rounds = abuseCount(96, 1000);
    const AbuseCase current(std::to_string(rounds) + " sources on eight threads", isLongAbuse() ? 3600 : 240);
    EXPECT_EQ(runRounds(rounds, kThreads), 0) << "of " << rounds << " rounds";
    expectBackAt(levels(), before);
}

} // namespace
} // namespace zel2::common
