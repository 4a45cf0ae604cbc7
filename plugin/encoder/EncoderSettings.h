#pragma once

#include "plugin/api/IFormat.h"
#include "plugin/ffmpeg/FFmpeg.h"

// The host's options as settings of a context that was allocated for its encoder and is not open yet.
namespace zel2::ffmpeg {

void applyVideoOptions(AVCodecContext& context, const common::FormatOptions& options);

// Throws CZELError for a sample width or a number of channels that the codec is not offered with.
void applyAudioOptions(AVCodecContext& context, const common::FormatOptions& options);

// False for settings that FFmpeg would accept, only to abort the process or to write a stream that nobody can read.
bool areSettingsSafe(const AVCodecContext& context);

// Samples per channel in one frame, once the context is open.
int getSamplesPerFrame(const AVCodecContext& context, const common::FormatOptions& options);

} // namespace zel2::ffmpeg
