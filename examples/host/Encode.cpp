/*
 * Encodes the pictures or the sound of one file into another, the kind being chosen by the
 * output's extension. encode() settles the arguments and both files, then runs encodeAudio() once
 * or encodeVideo() once or twice. Each of these opens its own reader before the output format,
 * copies items until the reader yields an empty one, and closes the format.
 */
#include <cmath>
#include <tuple>

#include "Arguments.h"
#include "Commands.h"
#include "Console.h"
#include "Items.h"
#include "Output.h"
#include "SourceReader.h"

namespace zel2::host {
namespace {

// The source tells only a display size, whose longer side it has rounded. The simplest ratio that explains it wins.
std::pair<int, int> findStretch(int side, int stretched) {
    // Ends at the latest when the denominator equals the side, where the match is exact, so the
    // side must be above 0. For 720 shown as 853, no denominator below 27 comes within half a
    // pixel; 32/27 gives 853.33 and is returned.
    for (int denominator = 1;; ++denominator) {
        const int numerator = std::lround(1.0 * stretched * denominator / side);
        if (std::abs(1.0 * side * numerator / denominator - stretched) <= 0.5)
            return {numerator, denominator};
    }
}

FormatOptions getVideoOptions(IVideoSource& video, int bitRate) {
    FormatOptions options = makeVideoOptions(cropToEven(video.getWidth()), cropToEven(video.getHeight()),
                                             video.getFrameRateNumerator(), video.getFrameRateDenominator(), bitRate);
    // Only one side is taken as stretched. A wider display makes the pixels wide; otherwise the
    // height ratio applies, with its terms swapped because a taller display makes them narrow. 480
    // lines shown as 640 give 4/3, hence an aspect of 3:4. Equal sizes end in the second branch as
    // 1:1.
    if (video.getDisplayWidth() > video.getWidth())
        std::tie(options.nAspectNum, options.nAspectDen) = findStretch(video.getWidth(), video.getDisplayWidth());
    else
        std::tie(options.nAspectDen, options.nAspectNum) = findStretch(video.getHeight(), video.getDisplayHeight());
    return options;
}

void encodeVideo(IZELPlugin& plugin, const IURI* in, const IURI* out, int bitRate, FormatOptions::Pass pass) {
    // A new reader for each call, so the second pass starts again from the first picture.
    CSourceReader reader(plugin, in, kReadVideo, kDefaultSourceOptions);
    FormatOptions options = getVideoOptions(reader.getVideo(), bitRate);
    options.nTwoPass = pass;

    const P<IVideoFormat> format = openVideoFormat(plugin, out, options);
    CProgress progress(reader.getVideo().getDuration());
    while (const CSourceReader::Item item = reader.read()) {
        format->writePicture(toYV12(item.picture).get());
        progress.show(item.picture->getTimestamp());
    }
    format->close();
}

void encodeAudio(IZELPlugin& plugin, const IURI* in, const IURI* out, int bitRate, const SourceOptions& pcm) {
    CSourceReader reader(plugin, in, kReadAudio, pcm);
    // Only a chunk shows whether the sound can be converted, and no file is to be replaced if it cannot.
    CSourceReader::Item item = reader.read();

    const P<IAudioFormat> format = openAudioFormat(plugin, out, makeAudioOptions(pcm, bitRate));
    CProgress progress(reader.getAudio().getDuration());
    // Begins with the chunk already read above, which would be lost if the loop read first.
    // Without any sound the body never runs, and the output is still opened and closed.
    for (; item; item = reader.read()) {
        format->writeAudio(item.chunk.get());
        progress.show(item.chunk->getTimestamp());
    }
    format->close();
}

} // namespace

void encode(std::span<const std::string> words) {
    const CArguments arguments(words, {"--bitrate", "--rate", "--channels", "--bytes"}, {"--two-pass"});
    const std::vector<std::string>& files = arguments.getFiles(2, 2, "IN and OUT");
    // 0 stands for an option that was not given, as getPositive() refuses a 0 from the user.
    const int bitRate = arguments.getPositive("--bitrate", 0);
    const SourceOptions pcm = getSourceOptions(arguments);

    const P<IZELPlugin> plugin = loadPlugin();
    const P<IURI> in = uriFromArgument(files[0]);
    // Taken before the output is checked, and kept until this function returns, so it spans both
    // passes.
    const P<IInStream> hold = holdInput(in.get());
    const P<IURI> out = checkOutput(*plugin, files[1]);

    // Sound is asked about first; an output that is not offered for it is treated as pictures.
    if (offersExtension(*plugin, kWriteAudio, out.get())) {
        if (arguments.has("--two-pass"))
            throw CUsageError("--two-pass is for pictures, and " + files[1] + " takes sound");
        encodeAudio(*plugin, in.get(), out.get(), bitRate, pcm);
    } else if (arguments.has("--two-pass")) {
        // Named after the output, and in scope across both passes, since the second depends on
        // what the first has gathered.
        const CScratchFile statistics(files[1] + ".twopasslog");
        encodeVideo(*plugin, in.get(), out.get(), bitRate, FormatOptions::kFirstPass);
        encodeVideo(*plugin, in.get(), out.get(), bitRate, FormatOptions::kSecondPass);
    } else {
        encodeVideo(*plugin, in.get(), out.get(), bitRate, FormatOptions::kOnlyPass);
    }
}

} // namespace zel2::host
