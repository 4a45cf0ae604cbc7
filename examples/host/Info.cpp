/*
 * Opens one media file through the plug-in and prints its duration, its picture sizes and frame
 * rate, and its audio streams. The file is first opened for pictures and sound together. If that
 * fails with the message for a missing video track, it is opened again for sound alone, and the
 * picture lines are left out. Other errors go on to the caller.
 */
#include "Arguments.h"
#include "Commands.h"
#include "Console.h"
#include "Host.h"
#include "core/object/Cast.h"

namespace zel2::host {
namespace {

// The source has no other way to tell a file without pictures from one that it cannot read.
bool saysNoVideo(const CZELError& error) {
    // The match is on the wording of the description, so if that text changes, files with sound
    // alone end in an error instead of the second opening.
    return error.getDescription().toStdString().find("videotrack not found") != std::string::npos;
}

// The source is returned only once it is open, so an exception from open leaves the caller's
// variable unchanged.
P<ISource> openSource(IZELPlugin& plugin, const IURI* uri, unsigned wanted) {
    P<ISource> source = plugin.createSource(uri, wanted, 0, &kDefaultSourceOptions);
    source->open();
    return source;
}

void printDuration(ISource& source) {
    const double duration = source.getDuration();
    printLine("duration " + (duration < 0 ? "unknown" : std::to_string(duration)));
}

void printVideo(IVideoSource& video) {
    printLine("size " + formatSize(video.getWidth(), video.getHeight()));
    printLine("display size " + formatSize(video.getDisplayWidth(), video.getDisplayHeight()));
    printLine("frame rate " + std::to_string(video.getFrameRateNumerator()) + "/" +
              std::to_string(video.getFrameRateDenominator()));
}

void printAudio(IAudioSource& audio) {
    const P<IAudioStreamInfos> streams = audio.getAudioStreamInfos();
    for (int i = 0; i < streams->getCount(); ++i) {
        const P<IAudioInfo> stream = streams->getAt(i);
        const std::string language = stream->getLanguage().toStdString();
        printLine("audio stream " + std::to_string(stream->getStreamIndex()) + (language.empty() ? "" : " ") +
                  language);
    }
}

} // namespace

void info(std::span<const std::string> words) {
    const P<IURI> uri = uriFromArgument(CArguments(words).getFiles(1, 1, "one FILE")[0]);
    const P<IZELPlugin> plugin = loadPlugin();

    P<ISource> source;
    P<IVideoSource> video;
    try {
        source = openSource(*plugin, uri.get(), kReadVideo | kReadAudio);
        video = castOrThrow<IVideoSource>(source.get());
    } catch (const CZELError& error) {
        if (!saysNoVideo(error))
            throw;
        source = openSource(*plugin, uri.get(), kReadAudio);
    }

    printDuration(*source);
    // Still null if the source was opened for sound alone.
    if (video)
        printVideo(*video);
    printAudio(*castOrThrow<IAudioSource>(source.get()));
}

} // namespace zel2::host
