#pragma once

namespace zel2::ffmpeg {

// Sends FFmpeg's errors to the debugger and drops its lesser messages, until this module is unloaded.
void installFFmpegLog();

} // namespace zel2::ffmpeg
