#include "tests/support/UnixTools.h"

#include <windows.h>

#include <stdexcept>

namespace tavo {
namespace {

template <class Function>
Function* findInWine(const wchar_t* module, const char* name) {
    const auto address = GetProcAddress(GetModuleHandleW(module), name);
    if (!address)
        throw std::runtime_error(std::string("this test needs Wine's ") + name);
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(address));
}

std::string unixPath(const ScratchFolder& folder) {
    char* name =
        findInWine<char * CDECL(const wchar_t*)>(L"kernel32.dll", "wine_get_unix_file_name")(folder.path().c_str());
    if (!name)
        throw std::runtime_error("the scratch folder has no Unix name");
    std::string path = name;
    HeapFree(GetProcessHeap(), 0, name);
    return path;
}

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (const char each : text)
        result += each == '\'' ? std::string("'\\''") : std::string(1, each);
    return result + "'";
}

} // namespace

CommandResult tryUnix(const ScratchFolder& folder, const std::string& command) {
    const ScratchFolder captured;
    const std::string where = unixPath(folder), capture = unixPath(captured);
    const char* script = R"(exec </dev/null >"$2/output" 2>"$2/errors" && cd "$1" && eval "$3")";
    const char* arguments[] = {"/bin/sh", "-c", script, "sh", where.c_str(), capture.c_str(), command.c_str(), nullptr};
    const int exitCode =
        findInWine<LONG WINAPI(const char* const*, int)>(L"ntdll.dll", "__wine_unix_spawnvp")(arguments, TRUE);
    return {exitCode, captured.read("output"), captured.read("errors")};
}

std::string runUnix(const ScratchFolder& folder, const std::string& command) {
    CommandResult result = tryUnix(folder, command);
    if (result.exitCode != 0)
        throw std::runtime_error(command + "\nended with " + std::to_string(result.exitCode) + ": " + result.errors);
    return std::move(result.output);
}

std::string ffmpeg(const ScratchFolder& folder, const std::string& arguments) {
    return runUnix(folder, "ffmpeg -nostdin -v error -y " + arguments);
}

std::string ffprobe(const ScratchFolder& folder, const std::string& arguments) {
    return runUnix(folder, "ffprobe -v error " + arguments);
}

std::string decodingWarnings(const ScratchFolder& folder, const std::vector<std::string>& names) {
    std::string files;
    for (const std::string& name : names)
        files += ' ' + quoted(name);
    // ffmpeg says three things of every file of some kinds, its own as well, which tell nothing of the file: that a
    // raw stream has no duration, that a WAV or ASF file names no layout for its channels, and, with as many threads
    // as the machine has cores, that an MPEG-1 or MPEG-2 picture has fewer slices than threads.
    const std::string decode =
        "ffmpeg -nostdin -v warning -threads 2 -guess_layout_max 0 -i \"$file\" -map 0 -f null - "
        "2>&1 | grep -v 'Estimating duration from bitrate, this may be inaccurate$'";
    return runUnix(folder, "for file in" + files + "; do said=$(" + decode +
                               "); [ -z \"$said\" ] || printf '%s:\\n%s\\n' \"$file\" \"$said\"; done");
}

} // namespace tavo
