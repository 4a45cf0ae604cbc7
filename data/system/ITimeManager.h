#pragma once

#include <cstdint>

#include "core/text/String.h"

namespace tavo {

// Microseconds since 1900-01-01 00:00 UTC: the library's one unit of time. Operations whose names end in "Millis"
// count milliseconds from the same moment.
using Time = std::int64_t;

// A broken-down date. The offsets are filled only where an operation says so.
struct DateTime {
    std::int32_t year = 0;
    std::int32_t month = 0; // 1-12
    std::int32_t day = 0;   // 1-31
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
    std::int32_t microsecond = 0;      // below the millisecond, 0-999
    std::int32_t dayOfWeek = 0;        // 0 is Sunday
    std::int32_t utcOffsetMinutes = 0; // added to UTC, in the record of getLocalDateTime only
    std::int64_t zoneOffset = 0;       // µs: the zone's standard offset from UTC, in local records
    std::int64_t appliedOffset = 0;    // µs actually added to UTC to give this local time, in local records

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The clock, the calendar and the time zone of the machine. No operation throws, and any thread may call any.
//
// Windows knows the dates from 1601 to 30827. A record that holds no such date (30 February, hour 24) gives the time
// value 0 and leaves the record as it was; a time value outside them gives a record of zeros, and the operations
// from time value to time value give it back unchanged. A record is read from the year to the millisecond: the
// microsecond below it is not read.
class ITimeManager : public virtual IBase {
public:
    virtual std::int64_t getCurrentTimeMillis() const = 0;
    virtual Time getCurrentTime() const = 0;
    // To the second, with utcOffsetMinutes, taken from one reading of the clock.
    virtual DateTime getLocalDateTime() const = 0;
    // To the second.
    virtual DateTime getUTCDateTime() const = 0;
    // These two give the date to the second and the weekday, and the record unchanged where Windows cannot convert it
    // (before XP from local time, on Windows 9x both ways).
    virtual DateTime localToUTCDateTime(const DateTime& local) const = 0;
    // By the zone's rules of the record's year, where Windows keeps them.
    virtual DateTime utcToLocalDateTime(const DateTime& utc) const = 0;
    virtual DateTime millisToLocalDateTime(std::int64_t millis) const = 0;
    virtual DateTime timeToLocalDateTime(Time time) const = 0;
    virtual DateTime millisToUTCDateTime(std::int64_t millis) const = 0;
    virtual DateTime timeToUTCDateTime(Time time) const = 0;
    // With the offset that applies at the instant the fields show. In an hour that a change of the offset repeats or
    // skips, the instant is one of those near it.
    virtual Time localDateTimeToTime(DateTime local) const = 0;
    virtual std::int64_t localDateTimeToMillis(DateTime local) const = 0;
    // Both set the record's dayOfWeek.
    virtual std::int64_t utcDateTimeToMillis(DateTime& utc) const = 0;
    virtual Time utcDateTimeToTime(DateTime& utc) const = 0;
    // The zone's standard offset in µs, daylight saving not included.
    virtual std::int64_t getTimeZoneOffset() const = 0;
    // What the zone adds to UTC at that instant, in µs, daylight saving included.
    virtual std::int64_t getUTCOffsetAt(Time utc) const = 0;
    // These two keep the milliseconds, but not always the microseconds below them.
    virtual Time utcToLocalTime(Time utc) const = 0;
    virtual Time localToUTCTime(Time local) const = 0;
    // The texts show the time's UTC fields in the user's short format; convert first for local text. Empty when
    // Windows cannot format the date.
    virtual String formatDate(Time time) const = 0;
    virtual String formatTime(Time time) const = 0;
    virtual String formatDateTime(Time time) const = 0;
};

// Defined in win32/system.
P<ITimeManager> createTimeManager();
P<ITimeManager>& getTimeManager();

} // namespace tavo
