// Each work done through the plug-in's DLL, as a host does it. The clock runs from the request to the last item.

#include <cmath>
#include <stdexcept>
#include <tuple>

#include "Measure.h"
#include "RawMedia.h"
#include "Works.h"
#include "examples/host/Output.h"
#include "examples/host/SourceReader.h"

namespace zel2::bench {
namespace {

// Pictures are 1 / 25 = 0.04 s apart, which makes the tolerance below 0.02 s.
constexpr int kFrameRate = 25;
// Half a picture, in seconds.
constexpr double kLandingTolerance = 0.5 / kFrameRate;

Threading threadingOf(const Job& job) {
    return job.threads ? Threading::On : Threading::Off;
}

// The unary plus makes each flag a plain integer before the two are combined. With neither video
// nor audio wanted the result is 0.
unsigned wantedOf(const Job& job) {
    return (job.video ? +kReadVideo : 0) | (job.audio ? +kReadAudio : 0);
}

SourceOptions sourceOptionsOf(const Job& job) {
    SourceOptions options = kDefaultSourceOptions;
    // The pair holds the width first. A job without a limit writes 0 and 0 over the defaults too.
    std::tie(options.nMaxWidth, options.nMaxHeight) = job.maxSize;
    return options;
}

Result decode(const Job& job) {
    const P<IZELPlugin> plugin = loadPlugin(threadingOf(job));
    const P<IURI> uri = uriFromArgument(job.files[0]);
    Result result;
    // Loading the plug-in comes before the clock, but opening the source is part of the measured
    // time.
    const CStopwatch clock;
    CSourceReader reader(*plugin, uri.get(), wantedOf(job), sourceOptionsOf(job));
    // An item that tests false ends the source. Any other holds a picture or, failing that, a
    // chunk.
    while (const CSourceReader::Item item = reader.read()) {
        if (item.picture)
            ++result.pictures;
        else
            result.audioBytes += item.chunk->getSize();
    }
    result.seconds = {clock.getSeconds()};
    return result;
}

// Each seek until its first picture, which must be the one at the target.
Result seek(const Job& job) {
    const P<IZELPlugin> plugin = loadPlugin();
    const P<IURI> uri = uriFromArgument(job.files[0]);
    // The source is opened once, outside the clocks, so each seek after the first starts from
    // where the one before it stopped.
    CSourceReader reader(*plugin, uri.get(), kReadVideo, kDefaultSourceOptions);
    Result result;
    for (const double target : job.seeks) {
        const CStopwatch clock;
        reader.seek(target);
        // The read is inside the clock, so that decoding put off by the seek is counted too.
        const P<IZELPicture> picture = reader.read().picture;
        result.seconds.push_back(clock.getSeconds());
        // Checked after the time is taken, so the check costs nothing in the result. For a target
        // of 10 s a picture at 10.01 s passes, while the next one along, at 10.04 s, ends the run
        // with an error.
        if (!picture || std::abs(picture->getTimestamp() - target) > kLandingTolerance)
            throw std::runtime_error("the plug-in's seek to " + std::to_string(target) + " s missed");
        ++result.pictures;
    }
    return result;
}

// Only the conversions are timed. Each picture goes before the next is converted, so that its blocks are reused.
Result convert(const Job& job) {
    const P<IZELPlugin> plugin = loadPlugin();
    const P<IURI> uri = uriFromArgument(job.files[0]);
    CSourceReader reader(*plugin, uri.get(), kReadVideo, kDefaultSourceOptions);
    Result result;
    double seconds = 0;
    // A source with fewer than job.count pictures ends in the error below, so a time is never
    // reported for less work than was asked for.
    for (; result.pictures < job.count; ++result.pictures) {
        const P<IZELPicture> picture = reader.read().picture;
        if (!picture || picture->getPictureType() != IZELPicture::kYV12)
            throw std::runtime_error("the plug-in gave no YV12 picture to convert");
        // A new clock for each picture leaves the reading out of the sum.
        const CStopwatch clock;
        const P<IZELPicture> converted = picture->getRGBPicture();
        seconds += clock.getSeconds();
    }
    result.seconds = {seconds};
    return result;
}

Result encodeVideo(const Job& job) {
    const auto [width, height] = job.size;
    // All pictures are in memory at once, so they count towards this process's peak memory.
    const std::vector<P<IZELPicture>> pictures = readPictures(job.files[0], width, height);
    const P<IZELPlugin> plugin = loadPlugin();
    const P<IURI> uri = uriFromArgument(job.output);
    const CStopwatch clock;
    const P<IVideoFormat> format = openVideoFormat(*plugin, uri.get(), makeVideoOptions(width, height, kFrameRate, 1));
    for (const P<IZELPicture>& picture : pictures)
        format->writePicture(picture.get());
    // Closing belongs to the measured time, so that whatever the encoder still holds back is paid
    // for as well.
    format->close();
    // The clock is read while the format still exists, so releasing it is not timed.
    return {{clock.getSeconds()}, std::ssize(pictures)};
}

Result encodeAudio(const Job& job) {
    const std::vector<P<audio::IAudioChunk>> chunks = readChunks(job.files[0], kDefaultSourceOptions);
    const P<IZELPlugin> plugin = loadPlugin();
    const P<IURI> uri = uriFromArgument(job.output);
    Result result;
    const CStopwatch clock;
    // The same options describe the samples in the file and the encoder's input, so the two must
    // change together.
    const P<IAudioFormat> format = openAudioFormat(*plugin, uri.get(), makeAudioOptions(kDefaultSourceOptions));
    for (const P<audio::IAudioChunk>& chunk : chunks) {
        format->writeAudio(chunk.get());
        // Counts the raw samples handed to the encoder, not the size of the file it writes.
        result.audioBytes += chunk->getSize();
    }
    format->close();
    result.seconds = {clock.getSeconds()};
    return result;
}

Result mux(const Job& job) {
    const P<IZELPlugin> plugin = loadPlugin();
    const CStopwatch clock;
    const MuxerOptions options;
    const P<IMuxer> muxer = plugin->createMuxer(uriFromArgument(job.output).get(), &options);
    // Inputs are added in the order of the job's files.
    for (const std::string& file : job.files)
        muxer->addInput(uriFromArgument(file).get());
    muxer->mux(nullptr);
    // Only the time is filled in; the counts of pictures and audio bytes stay 0 for muxing.
    return {{clock.getSeconds()}};
}

} // namespace

Result runOnPlugin(const Job& job) {
    switch (job.kind) {
    case WorkKind::Decode:
        return decode(job);
    case WorkKind::Seek:
        return seek(job);
    case WorkKind::Convert:
        return convert(job);
    case WorkKind::EncodeVideo:
        return encodeVideo(job);
    case WorkKind::EncodeAudio:
        return encodeAudio(job);
    case WorkKind::Mux:
        return mux(job);
    }
    // Each case returns, so only a value outside the enumeration gets here. Leaving out a default
    // label lets the compiler warn of a new kind without a case.
    throw std::logic_error("unknown work");
}

} // namespace zel2::bench
