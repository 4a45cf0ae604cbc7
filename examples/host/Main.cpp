// An example host of zel2_ffmpeg.dll. Host.cpp loads the plug-in, and each command has a file of its own.

#include <algorithm>

#include "Arguments.h"
#include "Commands.h"
#include "Console.h"

namespace zel2::host {
namespace {

// A row of the command table. The name must match the user's word exactly, and the function gets
// the words after it.
struct Command {
    std::string_view name;
    void (*run)(std::span<const std::string> words);
    const char* help;
};

// The help lists the commands in this order, and each text starts with its own usage line.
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
    {"encode", encode, R"(encode IN OUT [OPTION...]
    Encodes IN's pictures or its sound, as OUT's extension says:
    pictures for .mp4 .mov .mkv .avi .3gp .mpg .ts .m2v,
    sound for .wav .m4a .aac .ac3 .mp2 .wma.
    --bitrate N     bits a second (enough for a fair copy)
    --two-pass      pictures: looks at them all first, to meet the bit rate
    --rate N        sound: samples a second (48000)
    --channels N    sound: 1, 2, 3, 5 or 6 channels (2)
    --bytes N       sound: bytes a sample handed to the encoder (2))"},
    {"mux", mux, R"(mux OUT IN...
    Joins the first stream of each IN, as it is, into OUT: .mp4 .mkv .avi .ts .mpg.
    OUT ends with the shortest. Prints "muxed up to TIME".)"},
};

void printHelp() {
    printLine("usage: zel2_host [COMMAND ARGUMENT...]");
    printLine("\nWithout a command, makes and checks a short film, zel2-demo.mp4, in the current folder.");
    for (const Command& command : kCommands)
        printLine(std::string("\n") + command.help);
}

void run(std::span<const std::string> words) {
    // This has to come first, because the lines below read words[0], which an empty span does not
    // have.
    if (words.empty())
        return demo();
    // The option counts wherever it stands, so "encode IN OUT --help" prints the help and encodes
    // nothing.
    if (std::ranges::count(words, "--help") > 0)
        return printHelp();
    // The search compares the name of each row with the first word, and gives the end of the table
    // if none is equal.
    const Command* command = std::ranges::find(kCommands, words[0], &Command::name);
    if (command == std::end(kCommands))
        throw CUsageError("unknown command \"" + words[0] + "\"");
    // The command's own name is dropped: for "info a.mp4", info sees just "a.mp4".
    command->run(words.subspan(1));
}

} // namespace
} // namespace zel2::host

// Windows hands wmain its arguments in UTF-16, so file names keep characters that the ANSI code
// page lacks.
int wmain(int count, wchar_t** arguments) {
    return zel2::host::runCommandLine(count, arguments, zel2::host::run, "; see --help");
}
