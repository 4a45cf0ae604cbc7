#pragma once

#include <span>
#include <string>

// The whole benchmark, as bench/run starts it.
namespace zel2::bench {

struct Settings {
    // Windows' names of the folder that bench/run fills with media, and of one for the encoders' output.
    std::string media;
    std::string scratch;
    // How often each side runs each work; the medians are compared.
    int rounds = 5;
    // Keeps the lines whose work contains this text.
    std::string only;
};

// Runs the two sides of each line in turn, each run in a process of its own, and prints the medians and their
// ratio, then the peak memory of short and long files and the time per byte of text work. A line whose runs fail
// says so, and the others go on.
void runBenchmark(const Settings& settings);

// What a child process does: runs the work once on one side, and prints what it measured.
void measure(const std::string& side, std::span<const std::string> job);

} // namespace zel2::bench
