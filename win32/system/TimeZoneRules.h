#pragma once

#include <windows.h>

#include "data/system/ITimeManager.h"

// Where a zone's yearly rules place a time, for the versions of Windows that cannot convert between zones themselves.
// The rules are those of a TIME_ZONE_INFORMATION, whose changes recur every year on the nth weekday of a month.
namespace tavo::win32 {

// -1, 0 or 1 as `time` lies before, at or after the change that `rule` makes in the year of `time`. The rule's wDay is
// the occurrence 1-5 of its weekday in its month, 5 meaning the last; its clock time is that of `time`.
int compareWithTransition(const SYSTEMTIME& time, const SYSTEMTIME& rule);

// The minutes that UTC is ahead of the zone's clock (the zone's "bias"), daylight saving included...
// ...when that clock shows `local`. In an hour that a change repeats, the daylight one.
LONG getBiasAtLocalTime(const SYSTEMTIME& local, const TIME_ZONE_INFORMATION& zone);
// ...at the instant `utc`.
LONG getBiasAtUTCTime(Time utc, const TIME_ZONE_INFORMATION& zone);

} // namespace tavo::win32
