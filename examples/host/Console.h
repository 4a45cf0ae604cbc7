#pragma once

#include <string>

// Takes UTF-8, which a file or a pipe gets as it is, with "\n" after each line. Safe on any thread.
namespace zel2::host {

// Throws when the standard output does not take the line.
void printLine(const std::string& line);
void printError(const std::string& line);

// "320x240"
inline std::string formatSize(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// One line on the standard error, if that is a terminal. Any other output, and the destructor, wipe it.
class CProgress {
public:
    // In seconds; -1 when unknown.
    explicit CProgress(double duration) : duration_(duration) {}
    CProgress(const CProgress&) = delete;
    ~CProgress();

    void show(double seconds);

private:
    const double duration_;
    unsigned long long nextTick_ = 0;
};

} // namespace zel2::host
