/*
 * Compares the plug-in with bare FFmpeg by running both on the same table of works and printing
 * their times, ratios and peak memory. runBenchmark is the parent's side: it starts this program
 * again for each run, with the job as arguments and a pipe as standard output. measure is the
 * child's side: it does one job and prints a single line, which parseReport reads back. The two
 * must agree on that line's format. A process for each run also keeps one run's peak memory out of
 * the next.
 */
#include "Driver.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "Measure.h"
#include "TextWorks.h"
#include "Works.h"
#include "core/error/CException.h"
#include "core/error/Win32Error.h"
#include "core/text/String.h"
#include "core/thread/KernelHandle.h"
#include "examples/host/Console.h"

namespace zel2::bench {
namespace {

using host::printLine;
using tavo::win32::KernelHandle;
using tavo::win32::raiseWin32Error;

constexpr int kMegabyte = 1 << 20;

// A work in the table. A seek run reports one time for each target, and each of those is a line of its own.
struct Line {
    // In the order of the job's seek targets, when there are several.
    std::vector<std::string> labels;
    // The highest ratio of plug-in time to bare time that still passes. At 1.10 the plug-in may
    // take 10% longer.
    double limit;
    Job job;
};

// One side's runs of a line.
struct Runs {
    // The inner list has one time for each round, so equal positions on the two sides belong to
    // the same round.
    std::vector<std::vector<double>> seconds; // by label
    // Only the counts of the latest run are kept, for printDifferences.
    Result last;
    int64_t outputBytes = 0;
};

std::vector<Line> makeLines(const Settings& settings) {
    const auto file = [&](const char* name) { return settings.media + "\\" + name; };
    // Both sides write to the same path in turn, and runOnce removes the file after each run.
    const auto out = [&](const char* extension) { return settings.scratch + "\\output" + extension; };
    const std::string film = file("h264-1080p-10s.mp4");
    const std::pair scaled(1280, 720);
    using enum WorkKind;
    return {
        {{"1080p H.264 to YV12, threading off"}, 1.10, {.files = {film}, .video = true}},
        {{"1080p H.264 to YV12, threading on"}, 1.10, {.files = {film}, .video = true, .threads = true}},
        {{"1080p H.264 scaled to 720p BGRA, threading off"}, 1.10, {.files = {film}, .video = true, .maxSize = scaled}},
        {{"1080p H.264 scaled to 720p BGRA, threading on"},
         1.10,
         {.files = {film}, .video = true, .threads = true, .maxSize = scaled}},
        {{"320x240 H.264 with AAC, threading on"},
         1.5,
         {.files = {file("h264-aac-320x240.mp4")}, .video = true, .audio = true, .threads = true}},
        {{"ten minutes of AAC to 48 kHz stereo, threading off"},
         1.5,
         {.files = {file("aac-10min.m4a")}, .audio = true}},
        {{"ten minutes of AAC to 48 kHz stereo, threading on"},
         4,
         {.files = {file("aac-10min.m4a")}, .audio = true, .threads = true}},
        {{"encoding 640x360 MPEG-4 into .avi"},
         1.15,
         {.kind = EncodeVideo, .files = {file("yuv420p-640x360.yuv")}, .output = out(".avi"), .size = {640, 360}}},
        {{"encoding two minutes of AAC into .m4a"},
         1.15,
         {.kind = EncodeAudio, .files = {file("s16le-48k.pcm")}, .output = out(".m4a")}},
        {{"muxing ten minutes of MPEG-4 and AAC into .mp4"},
         1.15,
         {.kind = Mux, .files = {file("mpeg4-640x360-10min.avi"), file("aac-10min.m4a")}, .output = out(".mp4")}},
        // The key frames are 4 s apart.
        {{"1080p seek to 6 s, 2 s past a key frame", "1080p seek to 30 s, 2 s past a key frame",
          "1080p seek to 58 s, 2 s past a key frame"},
         1.2,
         {.kind = Seek, .files = {file("h264-1080p-60s.mp4")}, .seeks = {6, 30, 58}}},
        {{"100 pictures YV12 to RGB at 1080p"}, 1.05, {.kind = Convert, .files = {film}, .count = 100}},
    };
}

std::wstring quote(const std::string& word) {
    // The quotes keep a word with spaces whole, and let an empty one still arrive as an argument.
    return L"\"" + tavo::String::fromUTF8(word).toWide() + L"\"";
}

std::wstring getProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), path.size());
        if (length == 0)
            raiseWin32Error(GetLastError());
        // A path that doesn't fit is cut, and the call returns the full buffer size. Only a
        // smaller length is a whole path, so the buffer doubles, from 260 to 520 and on, until
        // that happens.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Runs this program's "measure" command, and returns what it printed.
std::string runChild(const std::string& side, const Job& job) {
    std::wstring command = L"\"" + getProgramPath() + L"\" measure " + quote(side);
    for (const std::string& word : toArguments(job))
        command += L" " + quote(word);

    // Makes both ends of the pipe inheritable, since the child needs the writing one.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    KernelHandle reader;
    KernelHandle writer;
    if (!CreatePipe(reader.put(), writer.put(), &inherited, 0))
        raiseWin32Error(GetLastError());
    // The reading end stays with this process. The child gets every inheritable handle, and this
    // isn't one that it should hold.
    SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writer.get();
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, so it gets the string's own mutable buffer.
    // Inheritance has to be on for the three standard handles to reach the child.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        raiseWin32Error(GetLastError());
    const KernelHandle child(process.hProcess);
    const KernelHandle thread(process.hThread);
    writer.reset(); // or the pipe would not end with the child

    std::string output;
    char buffer[4096];
    // Reads until the pipe ends, and only then waits for the process. The other way round, a child
    // with more output than the pipe holds would block on writing while this side waits for its
    // exit.
    for (DWORD done = 0; ReadFile(reader.get(), buffer, sizeof buffer, &done, nullptr) && done > 0;)
        output.append(buffer, done);
    WaitForSingleObject(child.get(), INFINITE);
    // Starts as a failure, and only an exit code of zero lets the output count.
    DWORD exitCode = 1;
    if (!GetExitCodeProcess(child.get(), &exitCode) || exitCode != 0)
        throw std::runtime_error(side + " run failed");
    return output;
}

// What `measure` prints: "seconds T... pictures N audio N peak N".
struct Report {
    Result result;
    // In bytes, as the child prints it.
    double peak = 0;
};

Report parseReport(const std::string& text) {
    std::istringstream words(text);
    Report report;
    std::string word;
    words >> word;
    // Takes numbers until a word stops it. From "seconds 0.5 0.7 pictures 2 audio 0 peak 4096" it
    // gets 0.5 and 0.7.
    for (double seconds = 0; words >> seconds;)
        report.result.seconds.push_back(seconds);
    // The failed read that ended the loop leaves the stream in an error state, and nothing more
    // could be read without this.
    words.clear();
    words >> word >> report.result.pictures >> word >> report.result.audioBytes >> word >> report.peak;
    // The names between the numbers are skipped unchecked. A missing or unreadable number leaves
    // the stream failed, and a report without times is refused as well.
    if (!words || report.result.seconds.empty())
        throw std::runtime_error("a run printed \"" + text + "\"");
    return report;
}

int64_t getFileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // A file that isn't there counts as zero bytes, so a run without output shows up as 0.0 MB.
    if (!GetFileAttributesExW(tavo::String::fromUTF8(path).toWide().c_str(), GetFileExInfoStandard, &data))
        return 0;
    // Widened before the shift, which would otherwise lose the high half. High 1 and low 5 give
    // 4,294,967,301.
    return (int64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

void runOnce(const std::string& side, const Line& line, Runs& runs) {
    const Report report = parseReport(runChild(side, line.job));
    // Changes something only in the first round, and later rounds keep the lists they add to.
    runs.seconds.resize(line.labels.size());
    for (size_t i = 0; i < line.labels.size() && i < report.result.seconds.size(); ++i)
        runs.seconds[i].push_back(report.result.seconds[i]);
    runs.last = report.result;
    if (!line.job.output.empty()) {
        runs.outputBytes = getFileSize(line.job.output);
        // Removed after its size is taken, so the next run can't be credited with a file that this
        // one left.
        DeleteFileW(tavo::String::fromUTF8(line.job.output).toWide().c_str());
    }
}

std::string format(const char* pattern, auto... values) {
    char text[256];
    // The values must match the pattern's types, as nothing converts them. Text beyond 255
    // characters is cut.
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// So that a reader can see that both sides did the same.
void printDifferences(const Line& line, const Runs& plugin, const Runs& bare) {
    const Result& ours = plugin.last;
    const Result& theirs = bare.last;
    if (ours.pictures != theirs.pictures)
        printLine(format("    pictures: plug-in %lld, bare %lld", ours.pictures, theirs.pictures));
    // Up to a thousandth of the bare side's bytes may differ without a word. For 115,200,000
    // bytes, ten minutes of 16-bit stereo at 48 kHz, that is 115,200.
    if (std::abs(ours.audioBytes - theirs.audioBytes) > theirs.audioBytes / 1000)
        printLine(format("    bytes of sound: plug-in %lld, bare %lld", ours.audioBytes, theirs.audioBytes));
    if (!line.job.output.empty())
        printLine(format("    output: plug-in %.1f MB, bare %.1f MB", 1.0 * plugin.outputBytes / kMegabyte,
                         1.0 * bare.outputBytes / kMegabyte));
}

// The ratio of the medians, which the limit is for, and the median of each round's own ratio. On a machine whose
// load changes, the second compares runs that were made close together.
void printRow(const std::string& label, const std::vector<double>& plugin, const std::vector<double>& bare,
              double limit) {
    std::vector<double> paired;
    for (size_t round = 0; round < plugin.size() && round < bare.size(); ++round)
        paired.push_back(plugin[round] / bare[round]);
    // Plug-in times of 1.0, 2.2 and 1.2 against bare times of 1.0, 2.0 and 1.0 have medians 1.2
    // and 1.0, so this is 1.20. The rounds' own ratios are 1.0, 1.1 and 1.2, with a median of
    // 1.10. Only the first decides whether the limit is missed.
    const double ratio = median(plugin) / median(bare);
    printLine(format("%-52s %8.3f s %8.3f s %6.2f %6.2f  %5.2f%s", label.c_str(), median(plugin), median(bare), ratio,
                     median(paired), limit, ratio <= limit ? "" : "  missed"));
}

void runLine(const Line& line, int rounds) {
    Runs plugin;
    Runs bare;
    try {
        // In turns, and each side first in every other round, so that a machine that gets busier favours neither.
        for (int round = 0; round < rounds; ++round) {
            // Round 0 runs the plug-in and then bare, round 1 bare and then the plug-in.
            for (const bool pluginFirst : {round % 2 == 0, round % 2 != 0})
                runOnce(pluginFirst ? "plugin" : "bare", line, pluginFirst ? plugin : bare);
        }
    } catch (const std::exception& error) {
        // One failed run gives up the whole line, including times already taken, but the lines
        // after it still run.
        printLine(format("%-52s failed: %s", line.labels[0].c_str(), error.what()));
        return;
    }
    // runOnce has given both sides a list for each label, so one index serves both.
    for (size_t i = 0; i < line.labels.size(); ++i)
        printRow(line.labels[i], plugin.seconds[i], bare.seconds[i], line.limit);
    printDifferences(line, plugin, bare);
}

double runPeak(const std::string& side, const Job& job) {
    const Report report = parseReport(runChild(side, job));
    return report.peak / kMegabyte;
}

// The same work on a short and a long file: the peak must not follow the length.
void printPeaks(const std::string& label, const Job& job, const std::string& shortFile, const std::string& longFile) {
    try {
        std::string text = format("%-52s", label.c_str());
        for (const std::string& file : {shortFile, longFile}) {
            // A copy for each file, so that only the input differs between the two measurements.
            Job each = job;
            each.files = {file};
            // Each figure is from a single run. The two sides may run in either order, as C++
            // doesn't fix the order of arguments, and that doesn't matter since each has its own
            // process.
            text += format(" %8.1f MB (%5.1f)", runPeak("plugin", each), runPeak("bare", each));
        }
        printLine(text);
    } catch (const std::exception& error) {
        printLine(format("%-52s failed: %s", label.c_str(), error.what()));
    }
}

void printPeakSection(const Settings& settings) {
    const auto file = [&](const char* name) { return settings.media + "\\" + name; };
    printLine(format("\n%-52s %19s %19s", "peak working set, plug-in (bare)", "short file", "long file"));
    printPeaks("1080p H.264 to YV12, threading on: 10 s, 60 s", {.video = true, .threads = true},
               file("h264-1080p-10s.mp4"), file("h264-1080p-60s.mp4"));
    printPeaks("AAC to 48 kHz stereo, threading on: 1 min, 10 min", {.audio = true, .threads = true},
               file("aac-1min.m4a"), file("aac-10min.m4a"));
}

} // namespace

void runBenchmark(const Settings& settings) {
    // Matches any part of a label, with case, and an empty filter matches everything.
    const auto isWanted = [&](const std::string& label) { return label.find(settings.only) != std::string::npos; };
    const std::string heading = "work, the medians of " + std::to_string(settings.rounds) + " runs";
    printLine(format("%-52s %10s %10s %6s %6s  %5s", heading.c_str(), "plug-in", "bare", "ratio", "paired", "limit"));
    for (const Line& line : makeLines(settings)) {
        // One matching label runs the whole line, because the targets of a seek job share their
        // runs.
        if (std::ranges::any_of(line.labels, isWanted))
            runLine(line, settings.rounds);
    }
    if (isWanted("peak working set"))
        printPeakSection(settings);
    printTextTimes(isWanted);
}

void measure(const std::string& side, std::span<const std::string> words) {
    const Job job = parseJob(words);
    // Any side other than "plugin" means the bare one.
    const Result result = side == "plugin" ? runOnPlugin(job) : runBare(job);
    std::string line = "seconds";
    for (const double seconds : result.seconds)
        line += format(" %.6f", seconds);
    // The peak is read after the work is done, so it covers all of it. The order and number of
    // these words are what parseReport expects.
    line += format(" pictures %lld audio %lld peak %llu", result.pictures, result.audioBytes, getPeakWorkingSet());
    printLine(line);
}

} // namespace zel2::bench
