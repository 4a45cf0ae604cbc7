#pragma once

#include "plugin/api/IFormat.h"
#include "plugin/ffmpeg/FFmpeg.h"

// The host's options as settings of a context that was allocated for its encoder and is not open yet.
namespace zel2::ffmpeg {

// What the rate control is given, in bit/s. A minimum rate of 0 sets none.
struct VideoRates {
    int64_t bitRate = 0;
    int64_t minRate = 0;
    int64_t maxRate = 0;
    int tolerance = 0;
};

// They lie within the host's limits, which only a variable rate sets; a minimum above the maximum yields to it.
VideoRates chooseVideoRates(const common::FormatOptions& options, AVCodecID codec);

void applyVideoOptions(AVCodecContext& context, const common::FormatOptions& options);

// Throws CZELError for a sample width or a number of channels that the codec is not offered with.
void applyAudioOptions(AVCodecContext& context, const common::FormatOptions& options);

// False for settings that FFmpeg would accept, only to abort the process or to write a stream that nobody can read.
bool areSettingsSafe(const AVCodecContext& context);

// Samples per channel in one frame, once the context is open.
int getSamplesPerFrame(const AVCodecContext& context, const common::FormatOptions& options);

} // namespace zel2::ffmpeg
