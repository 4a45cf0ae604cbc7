#pragma once

#include "plugin/ffmpeg/FFmpeg.h"

namespace zel2::ffmpeg {

struct Size {
    int width = 0;
    int height = 0;

    bool operator==(const Size&) const = default;
};

// Keeps the proportions. A side of `limit` that is not positive is no limit; with any limit, the result is even.
Size fitInto(Size size, Size limit);

// Stretches one side so that the pixels become square.
Size getDisplaySize(Size size, AVRational pixelAspect);

} // namespace zel2::ffmpeg
