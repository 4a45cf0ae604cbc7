/*
 * Asks Windows for this process's peak memory and takes the median of measured times.
 */
#include "Measure.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>

namespace zel2::bench {

uint64_t getPeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    const size_t middle = values.size() / 2;
    // For 1, 2, 4, 9 middle is 2, and the result is (2 + 4) / 2 = 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace zel2::bench
