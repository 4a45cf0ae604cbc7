// The whole way through the plug-in: encode, mux and decode again.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "Commands.h"
#include "Console.h"
#include "Items.h"
#include "Output.h"
#include "SourceReader.h"

namespace zel2::host {
namespace {

const std::string kFilm = "zel2-demo.mp4";

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFrameRate = 25;
constexpr int kBallRadius = 30;

// One for each second and each bounce, in Hz.
constexpr double kNotes[] = {262, 330, 392, 523};
// Four notes make four seconds, and so 100 pictures. Adding a note lengthens both streams alike.
constexpr int kSeconds = std::size(kNotes);
constexpr int kPictureCount = kSeconds * kFrameRate;
constexpr SourceOptions kPcm = kDefaultSourceOptions;
constexpr double kLoudness = 8000;

// The least likeness that passes. 30 dB means a mean squared error of about 65, or some 8 of 255
// steps per sample.
constexpr double kFairDecibels = 30;
// In seconds. AAC comes in whole frames, and the film ends with the shorter stream.
constexpr double kSoundTolerance = 0.05;

// A ball that bounces across a coloured sky.
P<IZELPicture> drawPicture(int index) {
    // The factor 1.0 keeps this from being an integer division, which would freeze the ball within
    // each second.
    const double time = 1.0 * index / kFrameRate;
    // Runs from 30 towards 610, so the ball never leaves the sides. At 2 of 4 seconds it is at
    // 320, the middle.
    const int ballX = kBallRadius + (kWidth - 2 * kBallRadius) * time / kSeconds;
    // The sine is 0 at each whole second, when the centre is at 330 and the ball touches the
    // floor. Half a second later the centre is at 78, its highest.
    const int ballY = kHeight - kBallRadius - 0.7 * kHeight * std::abs(std::sin(std::numbers::pi * time));

    std::vector<Pixel> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Compares squared distances, which needs no square root.
            const bool inBall = (x - ballX) * (x - ballX) + (y - ballY) * (y - ballY) < kBallRadius * kBallRadius;
            // The largest values are 60 + 119 = 179 for green and 127 for red, so the casts to a
            // byte lose nothing.
            const Pixel sky{.blue = 200, .green = uint8_t(60 + y / 3), .red = uint8_t(x / 5), .alpha = 255};
            pixels.push_back(inBall ? Pixel{.blue = 40, .green = 190, .red = 255, .alpha = 255} : sky);
        }
    }
    return makeYV12Picture(time, pixels, kWidth);
}

// A note that fades within its second.
P<audio::IAudioChunk> playNote(int second) {
    std::vector<int16_t> samples;
    for (int i = 0; i < kPcm.nSampleRate; ++i) {
        const double time = 1.0 * i / kPcm.nSampleRate;
        const double wave = std::sin(2 * std::numbers::pi * kNotes[second] * time);
        // Puts the same sample into every channel. The amplitude falls in a straight line from
        // 8000 to almost 0, well within 16 bits.
        samples.insert(samples.end(), kPcm.nChannels, std::lround(kLoudness * (1 - time) * wave));
    }
    // The chunk holds exactly one second, so its number serves as its time stamp.
    return makeAudioChunk(second, samples);
}

void writePictures(IZELPlugin& plugin, const IURI* uri) {
    const P<IVideoFormat> format = openVideoFormat(plugin, uri, makeVideoOptions(kWidth, kHeight, kFrameRate, 1));
    for (int i = 0; i < kPictureCount; ++i)
        format->writePicture(drawPicture(i).get());
    // Finishes the file here, since the muxer reads it afterwards.
    format->close();
}

void writeSound(IZELPlugin& plugin, const IURI* uri) {
    const P<IAudioFormat> format = openAudioFormat(plugin, uri, makeAudioOptions(kPcm));
    for (int second = 0; second < kSeconds; ++second)
        format->writeAudio(playNote(second).get());
    format->close();
}

void makeFilm(IZELPlugin& plugin, const IURI* film) {
    // The time keeps them apart from what an interrupted run has left.
    const std::string stem = "zel2-demo-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    // Both objects stay in scope until mux() has returned, because the muxer's inputs are named by
    // their addresses.
    const CScratchFile pictures(stem + ".mp4");
    const CScratchFile sound(stem + ".m4a");

    writePictures(plugin, pictures.getUri());
    printLine("Drew a bouncing ball and encoded its " + std::to_string(kPictureCount) + " pictures of " +
              formatSize(kWidth, kHeight) + " as MPEG-4.");
    writeSound(plugin, sound.getUri());
    printLine("Played a note for each bounce and encoded those " + std::to_string(kSeconds) + " seconds as AAC.");

    const MuxerOptions options;
    const P<IMuxer> muxer = plugin.createMuxer(film, &options);
    muxer->addInput(pictures.getUri());
    muxer->addInput(sound.getUri());
    muxer->mux(nullptr);
    printLine("Muxed both into one MP4.");
}

template <class Sample>
std::span<const Sample> samplesOf(const IMemoryBlock& block) {
    // Views the block without copying, so the block must outlive the span. A remainder smaller
    // than one sample is left out.
    return {static_cast<const Sample*>(block.getConstData()), block.getSize() / sizeof(Sample)};
}

// The peak signal-to-noise ratio, in decibels.
double measureLikeness(IZELPicture& decoded, IZELPicture& drawn) {
    // Only the brightness plane is compared, so an error in colour alone goes unnoticed.
    const P<IMemoryBlock> first = decoded.getImagePlane(IZELPicture::kPlaneY, 0, 0, kWidth, kHeight);
    const P<IMemoryBlock> second = drawn.getImagePlane(IZELPicture::kPlaneY, 0, 0, kWidth, kHeight);
    const auto a = samplesOf<uint8_t>(*first);
    const auto b = samplesOf<uint8_t>(*second);
    // Starts at 1 so that equal pictures do not divide by zero; they score about 102 dB. The sum
    // needs 64 bits, as 230400 samples can each add up to 65025.
    int64_t squares = 1;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        squares += (a[i] - b[i]) * (a[i] - b[i]);
    return 10 * std::log10(255.0 * 255 * b.size() / squares);
}

void checkFilm(IZELPlugin& plugin, const IURI* film) {
    int pictures = 0;
    double worst = INFINITY;
    double seconds = 0;
    int peak = 0;
    CSourceReader reader(plugin, film, kReadVideo | kReadAudio, kPcm);
    while (const CSourceReader::Item item = reader.read()) {
        if (item.picture) {
            // Draws the expected picture afresh from its index instead of keeping all 100. This
            // relies on the pictures coming in order: a lost one would shift every later
            // comparison.
            worst = std::min(worst, measureLikeness(*item.picture, *drawPicture(pictures++)));
            continue;
        }
        const auto samples = samplesOf<int16_t>(*item.chunk->getMemoryBlock());
        // The samples of all channels are counted together, hence the division by both. At two
        // channels and 48000 Hz, 96000 samples would be one second.
        seconds += 1.0 * samples.size() / kPcm.nChannels / kPcm.nSampleRate;
        for (const int sample : samples)
            peak = std::max(peak, sample);
    }

    if (pictures != kPictureCount || worst < kFairDecibels)
        throw std::runtime_error("the pictures in " + kFilm + " are not those that were drawn");
    // Accepts 3.95 to 4.05 seconds, and a peak of at least 4000, half of what was played. Silence
    // of the right length therefore fails.
    if (std::abs(seconds - kSeconds) > kSoundTolerance || peak < kLoudness / 2)
        throw std::runtime_error("the sound in " + kFilm + " is not what was played");
    // The count has been checked by now, so worst has been measured and is no longer infinite,
    // which a cast to int could not take.
    printLine("Decoded it again: the sound and all pictures are there, the worst at " +
              std::to_string(static_cast<int>(worst)) + " dB PSNR.");
}

} // namespace

void demo() {
    const P<IZELPlugin> plugin = loadPlugin();
    const P<IURI> film = uriFromArgument(kFilm);
    // Must finish first, as checkFilm() reads the file that this writes.
    makeFilm(*plugin, film.get());
    checkFilm(*plugin, film.get());
    printLine("\nThe film is ./" + kFilm + "\nTo work on files of your own, see --help.");
}

} // namespace zel2::host
