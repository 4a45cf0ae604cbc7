/*
 * Damages small media files in repeatable ways and checks that reading and muxing them ends in
 * errors at worst and leaves no guarded memory in use. The suite's set-up encodes the originals
 * once with ffmpeg into a shared folder. Each case picks an original by index, mutates it by seed,
 * writes it to the test's own folder and sends it through the source and then the muxer. The seed
 * also picks the settings, so index and seed together determine a case. A control test sends the
 * undamaged originals the same way.
 */
#include <cstdio>

#include "plugin/api/IZELPlugin.h"
#include "tests/support/AbuseCase.h"
#include "tests/support/Mutation.h"
#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {
namespace {

using namespace std::string_view_literals;

struct Original {
    const char* name; // its extension chooses how the muxer reads it
    const char* options;
    // Must agree with the streams that `options` leaves in: kReadVideo with -an, kReadAudio with
    // -vn. The control test derives the expected pictures and sound from it.
    unsigned flags;
};

// Small, so that many fit into a run, and with more than one key frame, so that seeks have a choice.
const Original kOriginals[] = {
    {"a.mp4", "-c:v libx264 -c:a aac -movflags faststart", kReadBoth},
    {"a.mov", "-c:v mpeg4 -c:a pcm_s16le", kReadBoth},
    {"a.mkv", "-c:v libvpx -c:a libvorbis", kReadBoth},
    {"a.avi", "-c:v mpeg4 -c:a libmp3lame", kReadBoth},
    {"a.ts", "-c:v libx264 -c:a ac3", kReadBoth},
    {"a.mpg", "-c:v mpeg2video -flags +ilme+ildct -c:a mp2 -f vob", kReadBoth},
    {"a.wmv", "-c:v wmv2 -c:a wmav2 -f asf", kReadBoth},
    {"a.flv", "-c:v libx264 -c:a aac", kReadBoth},
    {"j.avi", "-c:v mjpeg -an", kReadVideo},
    {"a.264", "-c:v libx264 -an -f h264", kReadVideo},
    {"a.m2v", "-c:v mpeg2video -an -f mpeg2video", kReadVideo},
    {"a.wav", "-vn", kReadAudio},
    {"a.flac", "-vn", kReadAudio},
    {"a.mp3", "-vn", kReadAudio},
    {"a.aac", "-vn -f adts", kReadAudio},
    {"a.ac3", "-vn -ac 6", kReadAudio},
    {"a.ogg", "-vn -c:a libvorbis", kReadAudio},
    {"a.m4a", "-vn -c:a aac", kReadAudio},
};

const char* const kOutputs[] = {".mkv", ".mp4", ".avi", ".ts", ".mpg"};

// What a host may ask for, each of them converted from every original.
constexpr SourceOptions kFormats[] = {kStereo48k,
                                      {.nSampleRate = 44100, .nChannels = 6, .nBytesPerSample = 3},
                                      {.nSampleRate = 8000, .nChannels = 1, .nBytesPerSample = 1},
                                      {.nSampleRate = 96000, .nChannels = 3, .nBytesPerSample = 4}};

// The byte sequences that containers are steered by.
const std::string_view kWords[] = {"moov"sv,
                                   "mdat"sv,
                                   "trak"sv,
                                   "stsz"sv,
                                   "stco"sv,
                                   "ftyp"sv,
                                   "RIFF"sv,
                                   "LIST"sv,
                                   "idx1"sv,
                                   "movi"sv,
                                   "\x1A\x45\xDF\xA3"sv,
                                   "\x18\x53\x80\x67"sv,
                                   "\x1F\x43\xB6\x75"sv,
                                   "\x47"sv,
                                   "\x00\x00\x01\xBA"sv,
                                   "\x00\x00\x01\xB3"sv,
                                   "\x00\x00\x00\x01\x67"sv,
                                   "\x00\x00\x00\x01\x65"sv,
                                   "fLaC"sv,
                                   "OggS"sv,
                                   "ID3"sv,
                                   "\xFF\xFB"sv,
                                   "\xFF\xF1"sv,
                                   "\x0B\x77"sv,
                                   "data"sv,
                                   "fmt "sv,
                                   "FLV"sv};

class MutatedMedia : public PluginTest {
protected:
    MutatedMedia() {
        host->log->recording = false;
        // These are never mutated. throughMuxer() and the control test add them as the second
        // input.
        for (const char* name : {"clean.mp2", "clean.m2v"})
            folder.write(name, originals().read(name));
    }

    static void SetUpTestSuite() {
        // 1.2 s at 25 pictures a second make the 30 pictures that the control test expects and the
        // side file describes.
        std::string arguments = "-f lavfi -i testsrc=s=64x48:r=25:d=1.2,format=yuv420p -f lavfi -i sine=r=48000:d=1.2";
        // One ffmpeg run writes all the files. Bit-exact output from a single thread keeps the
        // originals the same from run to run, without which a seed would not damage the same bytes
        // again.
        for (const Original& original : kOriginals)
            arguments += std::string(" -g 8 -bitexact -threads 1 ") + original.options + " " + original.name;
        // Input 1 is the tone and input 0 the test picture, so each clean file holds a single kind
        // of stream.
        arguments += " -map 1 clean.mp2 -map 0 -c:v mpeg2video clean.m2v";
        ffmpeg(originals(), arguments);
        // A raw stream has its times in a side file, which is damaged in turn.
        std::string records;
        for (int64_t picture = 0; picture < 30; ++picture) {
            // Each record is 17 bytes: one byte that is 1 for pictures 0, 8, 16 and 24, in step
            // with -g 8, and then two 64-bit times in the machine's byte order, both the picture's
            // number.
            const int64_t times[] = {picture, picture};
            records.append(1, picture % 8 == 0).append(reinterpret_cast<const char*>(times), sizeof times);
        }
        originals().write("a.264.metadata", records);
    }

    // Created on first use and shared by all tests. Damaged copies go to `folder` instead, so that
    // every case starts from intact bytes.
    static const ScratchFolder& originals() {
        static const ScratchFolder folder;
        return folder;
    }

    // Returns the number of items read before the seeks. The seed also picks the audio format, a size to scale to,
    // an audio stream, a start time and conversions of the pictures, so that the damage reaches every path.
    size_t throughSource(const std::string& name, unsigned flags, uint32_t seed, const std::string& what) const {
        constexpr int kMostItems = 3000; // a damaged duration gives seconds of silence for ever
        // The seed is halved because its lowest bit already sets the host's threading in
        // survive(). Seeds 0 and 1 share the first format, 2 and 3 the second, so each format
        // meets both settings.
        const TestSource source = createSource(name, flags, kFormats[seed / 2 % std::size(kFormats)]);
        // Both sides of the limit take effect: 64x48 is first cut to 40x30 by the width, then to
        // 32x24 by the height.
        if (seed % 3 == 0)
            source.video->setMaxSize(40, 24);
        // Lives outside the lambda so that an error in a later seek does not lose it. If opening
        // or the first reading throws, it stays 0 and the file counts as having delivered nothing.
        size_t count = 0;
        expectOnlyErrors(what, [&] {
            // Originals with a single stream have no stream 1, so this also covers a selection
            // that cannot be met.
            if (seed % 5 == 0)
                source.audio->selectAudioStream(1);
            if (seed % 7 == 0)
                source->setStartTime(0.3);
            source->open();
            // The sum means nothing; it just makes every getter run on what the damaged file
            // yielded.
            static_cast<void>(source->getDuration() + source.video->getWidth() + source.audio->getChannelMask() +
                              source->getBufferFillPercentage() + source.video->getFrameDuration());
            const Recording all = readAll(source, kMostItems);
            count = all.pictures.size() + all.chunks.size();
            // Only pictures have to stay below the cap. Audio may reach it, since silence needs no
            // data from the file.
            EXPECT_LT(all.pictures.size(), size_t{kMostItems}) << what;
            // The targets run from 0.0 to 1.2 s in tenths, from the start of the clip to its very
            // end.
            source->seek(seed % 13 / 10.0);
            if (flags & kReadVideo) {
                static_cast<void>(source.video->peekNextPictureTimestamp());
                // At the end of the video there may be no picture left, hence the check for null.
                if (const P<IZELPicture> picture = source.video->getNextPicture())
                    static_cast<void>(picture->getRGBPicture());
            }
            readAll(source, 40);
            source->seek(0);
            readAll(source, 40);
        });
        // Outside the lambda, so the source is closed even when an error cut the reading short.
        source->close();
        return count;
    }

    // With a second input, of the other kind, at times.
    bool throughMuxer(const std::string& name, unsigned flags, uint32_t seed, const std::string& what) const {
        const MuxerOptions options;
        const P<IMuxer> muxer =
            plugin->createMuxer(folder.uri(std::string("out") + kOutputs[seed % std::size(kOutputs)]).get(), &options);
        return expectOnlyErrors(what, [&] {
            muxer->addInput(folder.uri(name).get());
            // The clean file supplies the kind that an audio-only original lacks; an original with
            // video gets more audio, even if it has its own.
            if (seed % 4 == 0)
                muxer->addInput(folder.uri(flags & kReadVideo ? "clean.mp2" : "clean.m2v").get());
            muxer->mux(nullptr);
        });
    }

    // The original with that index, damaged by that seed; each second round of them damages the side file of a raw
    // stream instead. Returns whether the source delivered anything and whether the muxer got through.
    std::pair<bool, bool> survive(size_t index, uint32_t seed) {
        const Original& original = kOriginals[index % std::size(kOriginals)];
        // With 18 originals, indices 0 to 17 damage the media files and 18 to 35 form the second
        // round. Index 9 thus damages a.264 and index 27 its side file; the other originals are
        // damaged themselves in both rounds.
        const bool sideFile = index % (2 * std::size(kOriginals)) >= std::size(kOriginals);
        const std::string name = original.name;
        std::string damaged = name, kept = name + ".metadata";
        if (sideFile && name.ends_with(".264"))
            std::swap(damaged, kept);
        // Written anew each time, because an earlier case may have left a damaged version under
        // this name. Files without a companion skip this.
        if (originals().exists(kept))
            folder.write(kept, originals().read(kept));
        const Mutation mutation = mutate(originals().read(damaged), seed, kWords);
        folder.write(damaged, mutation.bytes);

        // Names the file, the seed and the mutation, so that a failure message is enough to find
        // the case again.
        const std::string what = damaged + " of seed " + std::to_string(seed) + ": " + mutation.recipe;
        const AbuseCase current(what);
        host->threading = seed % 2 != 0;
        const bool delivered = throughSource(name, original.flags, seed, what) > 0;
        const bool muxed = throughMuxer(name, original.flags, seed, what);
        // The source and the muxer were local to the two calls above, so by now nothing may still
        // hold a block.
        EXPECT_EQ(host->guardedMemory->getLiveBlockCount(), 0) << what;
        return {delivered, muxed};
    }
};

// Else the damage would only find what fails anyway.
TEST_F(MutatedMedia, OriginalsAreReadAndMuxed) {
    for (const Original& original : kOriginals) {
        SCOPED_TRACE(original.name);
        for (const std::string& name : {std::string(original.name), original.name + std::string(".metadata")})
            if (originals().exists(name))
                folder.write(name, originals().read(name));
        for (const SourceOptions& format : kFormats) {
            const Recording all = readAll(openSource(original.name, original.flags, format));
            EXPECT_EQ(all.pictures.size(), original.flags & kReadVideo ? 30u : 0u);
            const double bytesPerSecond = format.nSampleRate * format.nChannels * format.nBytesPerSample;
            // Dividing by the bytes per second turns the size into a length: at 8000 Hz, one
            // channel and one byte, 1.2 s are 9600 bytes. The tolerance is 0.05 s in every format.
            EXPECT_NEAR(all.pcm().size() / bytesPerSecond, original.flags & kReadAudio ? 1.2 : 0, 0.05); // encoders pad
        }
        const MuxerOptions options;
        const P<IMuxer> muxer = plugin->createMuxer(folder.uri("out.mkv").get(), &options);
        muxer->addInput(folder.uri(original.name).get());
        // Unlike in the damaged cases, the second input is always added, so every original is also
        // muxed together with another file.
        muxer->addInput(folder.uri(original.flags & kReadVideo ? "clean.mp2" : "clean.m2v").get());
        EXPECT_NO_THROW(muxer->mux(nullptr));
    }
}

TEST_F(MutatedMedia, GiveErrorsAtWorst) {
    // Twice the number of originals is the least that takes survive() through both of its rounds,
    // and so reaches the side file.
    const int count = abuseCount(2 * std::size(kOriginals), 2000);
    int delivered = 0, muxed = 0;
    runAbuseCases(count, [&](int index, uint32_t seed) {
        const auto [someItems, muxedFile] = survive(index, seed);
        delivered += someItems;
        muxed += muxedFile;
    });
    // The counts are printed and not asserted, as a damaged file may rightly yield nothing. They
    // show how much of the damage got past the opening.
    std::printf("Of %d damaged files, %d gave items and %d were muxed.\n", count, delivered, muxed);
}

} // namespace
} // namespace zel2::common
