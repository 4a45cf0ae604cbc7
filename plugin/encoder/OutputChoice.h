#pragma once

#include <cstdint>

#include "plugin/ffmpeg/FFmpeg.h"

// What a file's extension decides about its encoding.
namespace zel2::ffmpeg {

enum class StreamKind { None, Video, Audio, Subtitle };

struct OutputChoice {
    const AVOutputFormat* format = nullptr; // null when the mask allows no container for the extension
    StreamKind kind = StreamKind::None;
    AVCodecID codec = AV_CODEC_ID_NONE; // the container's default, whether the mask allows it or not
};

// The extension has its dot, and any case.
OutputChoice chooseOutput(const String& extension, uint64_t mask);

} // namespace zel2::ffmpeg
