#pragma once

#include <string>
#include <string_view>

#include "data/stream/Streams.h"
#include "plugin/api/Base.h"

// The file of statistics that a first pass leaves for the second. It is named after the output, with ".twopasslog".
namespace zel2::ffmpeg {

P<IOutStream> createTwoPassLog(const IURI* output);
std::string readTwoPassLog(const IURI* output);

// FFmpeg trusts the log, and aborts the process over one that is damaged or was made with more B-frames.
bool isTwoPassLogUsable(std::string_view log, int maxBFrames);

} // namespace zel2::ffmpeg
