/*
 * Gives the time tests a readable print of a DateTime, which GoogleTest finds by
 * argument-dependent lookup in the record's namespace, and a copy cut down to the second for
 * comparing with calls that drop the finer fields.
 */
#include "tests/win32/time/TimeTesting.h"

#include <cstdio>

namespace tavo {

void PrintTo(const DateTime& record, std::ostream* out) {
    char text[160];
    // The plus flag prints a sign even for zero, so the direction of an offset is plain.
    std::snprintf(
        text, sizeof text,
        "%04d-%02d-%02d %02d:%02d:%02d.%03d.%03d weekday %d, applied %+lld us, zone %+lld us, shown at %+d min",
        record.year, record.month, record.day, record.hour, record.minute, record.second, record.millisecond,
        record.microsecond, record.dayOfWeek, static_cast<long long>(record.appliedOffset),
        static_cast<long long>(record.zoneOffset), record.utcOffsetMinutes);
    *out << text;
}

DateTime toSeconds(const DateTime& record, int millisecond) {
    DateTime seconds;
    seconds.year = record.year;
    seconds.month = record.month;
    seconds.day = record.day;
    seconds.hour = record.hour;
    seconds.minute = record.minute;
    seconds.second = record.second;
    seconds.millisecond = millisecond;
    seconds.dayOfWeek = record.dayOfWeek;
    return seconds;
}

} // namespace tavo
