// The benchmark of zel2_ffmpeg.dll. bench/run makes its media and starts it; Driver.cpp says what it runs.

#include <string>

#include "Driver.h"
#include "data/uri/IPathes.h"
#include "examples/host/Arguments.h"
#include "examples/host/Host.h"

namespace zel2::bench {
namespace {

using host::CUsageError;

constexpr const char* kUsage = "usage: zel2_bench MEDIA-FOLDER [--scratch FOLDER] [--rounds N] [--only TEXT]";

// Whatever name Wine was given.
std::string toWindowsPath(const std::string& path) {
    const P<IURI> uri = host::uriFromArgument(path);
    return pathFromURI(uri.get(), false).toStdString();
}

void run(std::span<const std::string> words) {
    // A first word of "measure" makes this process a child that does one job on one side. Any
    // other words belong to the parent, which runs the whole benchmark.
    if (!words.empty() && words[0] == "measure") {
        if (words.size() < 2 || (words[1] != "plugin" && words[1] != "bare"))
            throw CUsageError("measure needs plugin or bare");
        // The job's own words follow "measure" and the side, in the form that toArguments writes.
        return measure(words[1], words.subspan(2));
    }
    const host::CArguments arguments(words, {"--scratch", "--rounds", "--only"});
    Settings settings;
    settings.media = toWindowsPath(arguments.getFiles(1, 1, "MEDIA-FOLDER")[0]);
    // Without --scratch the media folder also takes the output. Its path is then converted a
    // second time, so toWindowsPath has to accept its own result.
    settings.scratch = toWindowsPath(arguments.getText("--scratch").value_or(settings.media));
    settings.rounds = arguments.getPositive("--rounds", settings.rounds);
    settings.only = arguments.getText("--only").value_or("");
    runBenchmark(settings);
}

} // namespace
} // namespace zel2::bench

int wmain(int count, wchar_t** arguments) {
    return zel2::host::runCommandLine(count, arguments, zel2::bench::run, std::string("\n") + zel2::bench::kUsage);
}
