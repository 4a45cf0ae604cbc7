#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// Clocks and counts for the benchmark.
namespace zel2::bench {

class CStopwatch {
public:
    double getSeconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
};

// The most memory that this process has held in RAM since it began, in bytes.
uint64_t getPeakWorkingSet();

// Of an empty list, 0.
double median(std::vector<double> values);

} // namespace zel2::bench
