/*
 * Feeds the plug-in cut, overwritten and invented files and demands a proper error, an early end
 * or continued decoding. makeFile encodes one second of picture and sound, a test damages the
 * bytes, and survive writes them out, reads them and checks order, number and memory. The test
 * parameter seeds the random damage, so a failing case can be repeated.
 */
#include <random>

#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {
namespace {

using testing::HasSubstr;

class DamagedFiles : public ThreadingTest {
protected:
    std::string makeFile(const std::string& options) {
        // The output name has no extension, so the options must name the format with -f.
        ffmpeg(folder, "-f lavfi -i testsrc=s=48x32:d=1 -f lavfi -i sine=d=1:r=32000 -pix_fmt yuv420p -g 8 -bitexact " +
                           options + " whole");
        return folder.read("whole");
    }

    // The plug-in's own errors are fine, and so is an early end. Returns the number of items.
    size_t survive(std::string_view bytes, unsigned flags) {
        // Far more items than one second of media holds. Reaching it means that reading does not
        // end.
        constexpr int kEndless = 5000;
        folder.write("damaged", bytes);
        const TestSource source = createSource("damaged", flags);
        size_t count = 0;
        try {
            source->open();
            // Reads from the start, then once more from 0.5. The final seek to 0 is only checked
            // for not breaking anything, and the larger of the two counts is returned.
            for (const double next : {0.5, 0.0}) {
                const Recording rest = readAll(source, kEndless);
                EXPECT_TRUE(std::ranges::is_sorted(rest.pictures, {}, &RecordedPicture::time));
                EXPECT_TRUE(std::ranges::is_sorted(rest.chunks, {}, &RecordedChunk::time));
                count = std::max(count, rest.pictures.size() + rest.chunks.size());
                source->seek(next);
            }
        } catch (const CZELError&) {
        } catch (const CError& error) {
            // Damage to a header can turn up a channel count for which there is no converter. This
            // is the one other error that may come through.
            EXPECT_THAT(error.getDescription().toStdString(), HasSubstr("no suitable ChannelConversion"));
        }
        EXPECT_LT(count, size_t{kEndless});
        source->close();
        // Holds after an error as well: a closed source must have given back its memory blocks.
        EXPECT_EQ(host->guardedMemory->getLiveBlockCount(), 0);
        return count;
    }
};
INSTANTIATE_THREADING_TESTS(DamagedFiles);

const std::pair<const char*, unsigned> kFormats[] = {
    {"-c:v libx264 -c:a aac -movflags faststart -f mp4", kReadBoth},
    {"-c:v libvpx -c:a libvorbis -f matroska", kReadBoth},
    {"-c:v libx264 -c:a ac3 -f mpegts", kReadBoth},
    {"-c:v mpeg2video -flags +ilme+ildct -c:a mp2 -f vob", kReadBoth},
    {"-c:v mpeg4 -c:a libmp3lame -f avi", kReadBoth},
    {"-c:v wmv2 -c:a wmav2 -f asf", kReadBoth},
    {"-vn -f wav", kReadAudio},
    {"-vn -f flac", kReadAudio},
    {"-vn -f adts", kReadAudio},
    {"-vn -ac 6 -f ac3", kReadAudio},
};

TEST_P(DamagedFiles, EndInAnErrorOrEarly) {
    std::mt19937 random(GetParam());
    for (const auto& [options, flags] : kFormats) {
        SCOPED_TRACE(options);
        const std::string whole = makeFile(options);
        survive(whole.substr(0, 40), flags);
        survive(whole.substr(0, whole.size() / 8), flags);
        // Only the end is missing here, so something must have been read. The other cuts may yield
        // nothing.
        EXPECT_GT(survive(whole.substr(0, whole.size() * 7 / 8), flags), 0u);
        // The last two thirds, without the header at the start.
        survive(whole.substr(whole.size() / 3), flags);
        for (int round = 0; round < 6; ++round) {
            std::string bytes = whole;
            // Even rounds damage just the first 1000 bytes, so the file must not be shorter than
            // that.
            const size_t reach = round % 2 ? bytes.size() : 1000; // the headers deserve their share
            // One hit per 200 bytes: 5 in the header rounds, and 500 in a file of 100,000 bytes.
            for (size_t hits = reach / 200; hits > 0; --hits)
                bytes[random() % reach] = static_cast<char>(random());
            survive(bytes, flags);
        }
    }
}

TEST_P(DamagedFiles, DecodingGoesOnBehindTheDamage) {
    std::string bytes = makeFile("-c:v mpeg2video -c:a mp2 -f mpegts");
    // Overwrites a fifth of the file from one third on, which leaves intact data on both sides.
    std::fill_n(bytes.begin() + std::ssize(bytes) / 3, bytes.size() / 5, 'x');
    folder.write("damaged", bytes);
    const Recording all = readAll(openSource("damaged", kReadBoth));
    ASSERT_FALSE(all.pictures.empty() || all.chunks.empty());
    // The last of 25 pictures starts at 24 / 25, so the times behind the damage must not have
    // moved.
    EXPECT_NEAR(all.pictures.back().time, 0.96, 1e-6);
    // A second has 48000 frames of 4 bytes. Although sound was lost, the total must come within
    // 0.04 seconds of that, so the gap has to be filled.
    EXPECT_NEAR(static_cast<double>(all.pcm().size()) / (48000 * 4), 1, 0.04) << "the rest must not come early";
}

TEST_P(DamagedFiles, WhatIsNoMediaDoesNotOpen) {
    // Run for the file "whole" that it leaves behind. The two playlists below name it, so they are
    // refused although their target exists and is valid.
    makeFile("-c:a mp2 -f mpegts");
    for (const std::string& bytes : {
             std::string(),
             std::string("Dear reader,\nthis is a letter.\n"),
             std::string(100'000, '\0'),
             std::string("ffconcat version 1.0\nfile whole\n"),
             std::string("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nwhole\n#EXT-X-ENDLIST\n"),
         }) {
        folder.write("a.mp4", bytes);
        const TestSource source = createSource("a.mp4", kReadBoth);
        EXPECT_THAT([&] { source->open(); }, throwsError<CZELError>("avformat_open_input failed"));
        EXPECT_FALSE(source->isOpen());
        // A source that did not open answers with null and does not throw.
        EXPECT_FALSE(source.audio->getNextAudioChunk());
    }
}

} // namespace
} // namespace zel2::common
