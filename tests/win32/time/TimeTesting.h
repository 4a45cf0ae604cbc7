#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "data/system/ITimeManager.h"

namespace tavo {

// "2021-03-28 01:59:59.999.999 weekday 0, applied +3600000000 us, zone +3600000000 us, shown at +0 min"
void PrintTo(const DateTime& record, std::ostream* out);

// A record's fields from the year to the second, the weekday and `millisecond`, every other field 0.
DateTime toSeconds(const DateTime& record, int millisecond = 0);

} // namespace tavo
