/*
 * Writes UTF-8 lines to the two standard streams and keeps one progress line from mixing with
 * them. Both streams share one mutex and one record of the progress line's length, because both
 * may show on the same terminal. A line for a terminal first wipes the progress, and the next
 * show() draws it again.
 */
#include "Console.h"

#include <windows.h>

#include <algorithm>
#include <mutex>

#include "core/error/Win32Error.h"

namespace zel2::host {
namespace {

constexpr int kProgressMilliseconds = 100;

// The C library's streams would turn "\n" into "\r\n", and show a terminal the wrong characters.
class CStandardStream {
public:
    explicit CStandardStream(DWORD which) : handle_(GetStdHandle(which)) {
        DWORD mode = 0;
        // GetConsoleMode() fails for a file or a pipe, which is how the two are told from a
        // terminal.
        terminal_ = GetConsoleMode(handle_, &mode);
    }

    bool isTerminal() const { return terminal_; }

    // Returns Windows' error code.
    DWORD write(std::string_view text) const {
        DWORD written = 0;
        if (terminal_) {
            const std::wstring wide = tavo::String::fromUTF8(text).toWide();
            return WriteConsoleW(handle_, wide.data(), wide.size(), &written, nullptr) ? ERROR_SUCCESS : GetLastError();
        }
        // WriteFile() may take only part of the text, so the loop goes on with the rest.
        for (; !text.empty(); text.remove_prefix(written)) {
            if (!WriteFile(handle_, text.data(), text.size(), &written, nullptr))
                return GetLastError();
        }
        return ERROR_SUCCESS;
    }

private:
    const HANDLE handle_;
    bool terminal_ = false;
};

const CStandardStream output(STD_OUTPUT_HANDLE);
const CStandardStream errors(STD_ERROR_HANDLE);
std::mutex mutex;
// How many characters the progress line covers now, 0 when there is none. Guarded by the mutex.
size_t progressLength = 0;

// The caller must hold the mutex, which is not recursive.
void wipeProgress() {
    if (progressLength > 0)
        errors.write('\r' + std::string(progressLength, ' ') + '\r');
    progressLength = 0;
}

DWORD writeLine(const CStandardStream& stream, const std::string& line) {
    const std::lock_guard lock(mutex);
    if (stream.isTerminal())
        wipeProgress();
    return stream.write(line + '\n');
}

} // namespace

void printLine(const std::string& line) {
    if (const DWORD code = writeLine(output, line); code != ERROR_SUCCESS)
        tavo::win32::raiseWin32Error(code, "cannot write to the standard output: %ERRORDESC%");
}

void printError(const std::string& line) {
    // The error code is dropped, as there is no further place to report it.
    writeLine(errors, line);
}

CProgress::~CProgress() {
    const std::lock_guard lock(mutex);
    wipeProgress();
}

void CProgress::show(double seconds) {
    if (!errors.isTerminal() || GetTickCount64() < nextTick_)
        return;
    nextTick_ = GetTickCount64() + kProgressMilliseconds;

    std::string text = std::to_string(static_cast<long long>(seconds)) + " s";
    // A duration of -1 or 0 shows no percentage, which also avoids a division by zero. 30 of 120
    // seconds give "30 s (25%)".
    if (duration_ > 0)
        text += " (" + std::to_string(static_cast<int>(std::clamp(seconds / duration_, 0.0, 1.0) * 100)) + "%)";

    const std::lock_guard lock(mutex);
    // The length never shrinks while the line is shown, so blanks cover what a longer text left
    // behind.
    progressLength = std::max(progressLength, text.size());
    text.resize(progressLength, ' ');
    errors.write('\r' + text);
}

} // namespace zel2::host
