#include "win32/system/FileTime.h"

namespace tavo::win32 {
namespace {

// 100 ns units from 1601-01-01 to 1900-01-01.
constexpr std::int64_t kEpochDistance = 94354848000000000;
constexpr std::int64_t kUnitsPerMicrosecond = 10;
constexpr std::int64_t kUnitsPerMillisecond = 10000;
constexpr std::uint64_t kInvalidFileTime = ~std::uint64_t{0};

std::uint64_t getValue(const FILETIME* fileTime) {
    return std::uint64_t{fileTime->dwHighDateTime} << 32 | fileTime->dwLowDateTime;
}

std::int64_t getUnitsSince1900(const FILETIME* fileTime) {
    // Unsigned, so that a FILETIME beyond any date has no undefined result.
    return static_cast<std::int64_t>(getValue(fileTime) - static_cast<std::uint64_t>(kEpochDistance));
}

} // namespace

std::int64_t fileTimeToMicroseconds(const FILETIME* fileTime) {
    return getUnitsSince1900(fileTime) / kUnitsPerMicrosecond;
}

std::int64_t fileTimeToMilliseconds(const FILETIME* fileTime) {
    return getUnitsSince1900(fileTime) / kUnitsPerMillisecond;
}

void microsecondsToFileTime(std::int64_t microseconds, FILETIME* fileTime) {
    std::int64_t units = 0;
    // Before 1601 the value is negative, which Windows rejects as it rejects the overflow.
    const bool overflows = __builtin_mul_overflow(microseconds, kUnitsPerMicrosecond, &units) ||
                           __builtin_add_overflow(units, kEpochDistance, &units);
    const std::uint64_t value = overflows ? kInvalidFileTime : static_cast<std::uint64_t>(units);
    fileTime->dwLowDateTime = static_cast<DWORD>(value);
    fileTime->dwHighDateTime = static_cast<DWORD>(value >> 32);
}

std::optional<SYSTEMTIME> timeToSystemTime(Time time) {
    FILETIME fileTime;
    microsecondsToFileTime(time, &fileTime);
    SYSTEMTIME fields;
    if (!FileTimeToSystemTime(&fileTime, &fields))
        return std::nullopt;
    return fields;
}

std::optional<Time> systemTimeToTime(const SYSTEMTIME& fields) {
    FILETIME fileTime;
    if (!SystemTimeToFileTime(&fields, &fileTime))
        return std::nullopt;
    return fileTimeToMicroseconds(&fileTime);
}

} // namespace tavo::win32
