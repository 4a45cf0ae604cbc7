#pragma once

#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

// Runs the machine's own Linux programs from inside Wine, to make media and to judge it.
namespace tavo {

struct CommandResult {
    int exitCode;
    std::string output; // may be binary
    std::string errors;
};

// `command` is a line for sh, in UTF-8, and runs in `folder`.
CommandResult tryUnix(const ScratchFolder& folder, const std::string& command);

// These return the standard output. A failing command throws, and so fails the test with what it printed.
std::string runUnix(const ScratchFolder& folder, const std::string& command);
// Quiet, and free to overwrite: ffmpeg(folder, "-i a.mp4 -f rawvideo -").
std::string ffmpeg(const ScratchFolder& folder, const std::string& arguments);
std::string ffprobe(const ScratchFolder& folder, const std::string& arguments);

// What Debian's ffmpeg warns of while it decodes each of the files, under the name of each file that it warns of;
// empty when every stream of every file decodes cleanly.
std::string decodingWarnings(const ScratchFolder& folder, const std::vector<std::string>& names);

} // namespace tavo
