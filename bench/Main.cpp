// The benchmark of zel2_ffmpeg.dll. bench/run makes its media and starts it; Driver.cpp says what it runs.

#include <cstdlib>
#include <string>
#include <vector>

#include "Driver.h"
#include "core/error/CException.h"
#include "data/uri/IPathes.h"
#include "examples/host/Arguments.h"
#include "examples/host/Console.h"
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
    if (!words.empty() && words[0] == "measure") {
        if (words.size() < 2 || (words[1] != "plugin" && words[1] != "bare"))
            throw CUsageError("measure needs plugin or bare");
        return measure(words[1], words.subspan(2));
    }
    const host::CArguments arguments(words, {"--scratch", "--rounds", "--only"});
    Settings settings;
    settings.media = toWindowsPath(arguments.getFiles(1, 1, "MEDIA-FOLDER")[0]);
    settings.scratch = toWindowsPath(arguments.getText("--scratch").value_or(settings.media));
    settings.rounds = arguments.getPositive("--rounds", settings.rounds);
    settings.only = arguments.getText("--only").value_or("");
    runBenchmark(settings);
}

} // namespace
} // namespace zel2::bench

int wmain(int count, wchar_t** arguments) {
    using namespace zel2::bench;
    try {
        std::vector<std::string> words;
        for (int i = 1; i < count; ++i)
            words.push_back(tavo::String::fromWide(arguments[i]).toStdString());
        run(words);
        return EXIT_SUCCESS;
    } catch (const zel2::host::CUsageError& error) {
        zel2::host::printError(std::string("error: ") + error.what() + "\n" + kUsage);
    } catch (const tavo::CException& error) {
        zel2::host::printError("error: " + error.getDescription().toStdString());
    } catch (const std::exception& error) {
        zel2::host::printError(std::string("error: ") + error.what());
    }
    return EXIT_FAILURE;
}
