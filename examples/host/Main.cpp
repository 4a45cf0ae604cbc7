// An example host of zel2_ffmpeg.dll. Host.cpp loads the plug-in, and each command has a file of its own.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "Console.h"
#include "core/error/CException.h"

namespace zel2::host {
namespace {

struct Command {
    std::string_view name;
    void (*run)(std::span<const std::string> words);
    const char* help;
};

constexpr Command kCommands[] = {
    {"info", info, R"(info FILE
    Prints the duration, the sizes, the frame rate and the audio streams.)"},
    {"decode", decode, R"(decode FILE [--video RAW] [--audio PCM] [OPTION...]
    Writes the pictures to RAW and the sound to PCM, and prints a line for each:
    "picture TIME WxH yv12|bgra" or "audio TIME BYTES".
    --rate N        samples a second (48000)
    --channels N    channels (2)
    --bytes N       bytes a sample (2)
    --max WxH       scales larger pictures down to fit; 0 is no limit
    --threads       decodes ahead on another thread
    --seek T,T,...  goes to each of these seconds in turn
    --count N       pictures after each seek, or chunks without --video (1))"},
};

void printHelp() {
    printLine("usage: zel2_host COMMAND ARGUMENT...");
    for (const Command& command : kCommands)
        printLine(std::string("\n") + command.help);
}

void run(std::span<const std::string> words) {
    if (words.empty() || std::ranges::count(words, "--help") > 0)
        return printHelp();
    const Command* command = std::ranges::find(kCommands, words[0], &Command::name);
    if (command == std::end(kCommands))
        throw CUsageError("unknown command \"" + words[0] + "\"");
    command->run(words.subspan(1));
}

} // namespace
} // namespace zel2::host

int wmain(int count, wchar_t** arguments) {
    using namespace zel2::host;
    try {
        std::vector<std::string> words;
        for (int i = 1; i < count; ++i)
            words.push_back(tavo::String::fromWide(arguments[i]).toStdString());
        run(words);
        return EXIT_SUCCESS;
    } catch (const CUsageError& error) {
        printError(std::string("error: ") + error.what() + "; see --help");
    } catch (const tavo::CException& error) {
        printError("error: " + error.getDescription().toStdString());
    } catch (const std::exception& error) {
        printError(std::string("error: ") + error.what());
    }
    return EXIT_FAILURE;
}
