#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The work that one side does in one measured run. Each run has a process of its own, so that its peak memory is
// its own, and reports what it delivered, so that the two sides can be seen to have done the same.
namespace zel2::bench {

enum class WorkKind { Decode, Seek, Convert, EncodeVideo, EncodeAudio, Mux };

struct Job {
    WorkKind kind = WorkKind::Decode;
    // Windows paths. Decoding, seeking and converting read the first; the encoders read raw media, and the muxer
    // joins the first stream of each.
    std::vector<std::string> files = {};
    std::string output = {};
    bool video = false;
    bool audio = false;
    // The host's choice: a filler thread for each source.
    bool threads = false;
    // Pictures larger than this are scaled down to BGRA; 0 is no limit.
    std::pair<int, int> maxSize = {};
    // Of raw pictures.
    std::pair<int, int> size = {};
    std::vector<double> seeks = {};
    int count = 0;
};

struct Result {
    // One for each seek, else one in all.
    std::vector<double> seconds = {};
    int64_t pictures = 0;
    int64_t audioBytes = 0;
};

// Both throw what FFmpeg, the plug-in or the file system report.
Result runOnPlugin(const Job& job);
Result runBare(const Job& job);

// The arguments of a child process's "measure" command, and back. Throws CUsageError for what makes no sense.
std::vector<std::string> toArguments(const Job& job);
Job parseJob(std::span<const std::string> words);

} // namespace zel2::bench
