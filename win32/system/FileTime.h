#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "data/system/ITimeManager.h"

// Between the library's time values and the clocks of Windows: a FILETIME counts 100 ns from 1601-01-01 UTC.
namespace tavo::win32 {

// Truncate toward zero, so a FILETIME less than one unit of the result before 1900 gives 0 as well.
std::int64_t fileTimeToMicroseconds(const FILETIME* fileTime);
std::int64_t fileTimeToMilliseconds(const FILETIME* fileTime);
// A time before 1601 or too far ahead for a FILETIME gives one that Windows rejects as invalid.
void microsecondsToFileTime(std::int64_t microseconds, FILETIME* fileTime);

// The calendar fields of a time value; none for one that Windows cannot show.
std::optional<SYSTEMTIME> timeToSystemTime(Time time);
// None for a date that does not exist, such as 30 February.
std::optional<Time> systemTimeToTime(const SYSTEMTIME& fields);

} // namespace tavo::win32
