/*
 * Checks the conversions between FILETIMEs, counts of microseconds and milliseconds since 1900,
 * and DateTime records, first as free functions and then through an ITimeManager. The expected
 * values are worked constants, what Tzdata reads for UTC, or the Linux clock. Input that Windows
 * cannot express is checked for what comes back in place of a time: zero, an empty record, an
 * empty text or the input itself.
 */
#include <windows.h>

#include <climits>

#include "tests/support/Matchers.h"
#include "tests/support/UnixTools.h"
#include "tests/win32/time/TimeTesting.h"
#include "tests/win32/time/Tzdata.h"
#include "win32/system/CTimeManager.h"
#include "win32/system/FileTime.h"

namespace tavo::win32 {
namespace {

constexpr std::uint64_t k1900 = 94354848000000000; // in 100 ns units since 1601

FILETIME toFileTime(std::uint64_t value) {
    // The low half comes first in a FILETIME, and the cast to DWORD keeps just the lower 32 bits.
    return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

std::uint64_t toValue(const FILETIME& fileTime) {
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return std::uint64_t{fileTime.dwHighDateTime} << 32 | fileTime.dwLowDateTime;
}

// Nothing is checked here, so impossible dates can be built as well. The weekday and the
// microsecond keep the defaults of DateTime.
DateTime makeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
    DateTime record;
    record.year = year;
    record.month = month;
    record.day = day;
    record.hour = hour;
    record.minute = minute;
    record.second = second;
    record.millisecond = millisecond;
    return record;
}

class TimeValueTest : public testing::Test {
protected:
    P<ITimeManager> times = createTimeManager();
};

// One microsecond is ten FILETIME units, and the division truncates: 5 units before 1900 give 0,
// 15 units before give -1, and 19'999 units after give 1999 µs and 1 ms.
TEST(FileTime, CountsMicrosecondsFrom1900AndTruncatesTowardZero) {
    const struct {
        std::uint64_t fileTime;
        std::int64_t microseconds, milliseconds;
    } cases[] = {
        {k1900, 0, 0},
        {k1900 + 9, 0, 0},
        {k1900 - 5, 0, 0},
        {k1900 - 15, -1, 0},
        {k1900 + 10, 1, 0},
        {k1900 + 19'999, 1999, 1},
        {0, -9'435'484'800'000'000, -9'435'484'800'000},
        // Microsoft's FILETIME of the Unix epoch, and RFC 868's seconds from 1900 to it.
        {116444736000000000, kUnixEpochSeconds * 1'000'000, kUnixEpochSeconds * 1000},
    };
    for (const auto& [value, microseconds, milliseconds] : cases) {
        const FILETIME fileTime = toFileTime(value);
        EXPECT_EQ(fileTimeToMicroseconds(&fileTime), microseconds) << value;
        EXPECT_EQ(fileTimeToMilliseconds(&fileTime), milliseconds) << value;
    }

    // The way back is exact, since each microsecond is a whole ten units.
    FILETIME fileTime;
    for (const auto& [microseconds, value] : {std::pair<std::int64_t, std::uint64_t>{0, k1900},
                                              {1, k1900 + 10},
                                              {-9'435'484'800'000'000, 0},
                                              {kUnixEpochSeconds * 1'000'000, 116444736000000000}}) {
        microsecondsToFileTime(microseconds, &fileTime);
        EXPECT_EQ(toValue(fileTime), value) << microseconds;
    }
}

TEST(FileTime, TimesOutsideAFileTimeGiveOneThatWindowsRejects) {
    SYSTEMTIME fields;
    // The second value lies one microsecond before 1601. LLONG_MAX / 10 still fits 64 signed bits
    // when multiplied by ten, but no longer once the units from 1601 to 1900 are added, so the sum
    // has to be guarded as well as the product.
    for (const std::int64_t microseconds : {LLONG_MIN, -9'435'484'800'000'001LL, LLONG_MAX, LLONG_MAX / 10}) {
        FILETIME fileTime;
        microsecondsToFileTime(microseconds, &fileTime);
        // Windows refuses a FILETIME whose top bit is set, which makes the failure visible to
        // whoever uses the result.
        EXPECT_FALSE(FileTimeToSystemTime(&fileTime, &fields)) << microseconds;
    }
    const FILETIME beyond = toFileTime(~std::uint64_t{0});
    // All bits set count as -1 here, one unit before 1601. The truncating division then gives
    // -9'435'484'800'000'000, the same as for a FILETIME of 0.
    EXPECT_EQ(fileTimeToMicroseconds(&beyond), (-1 - static_cast<std::int64_t>(k1900)) / 10);
}

TEST_F(TimeValueTest, UTCDatesAgreeWithTzdataFrom1601To9999) {
    const std::string texts[] = {
        "1601-01-01 00:00:00", "1899-12-31 23:59:59", "1900-01-01 00:00:00", "1900-02-28 12:00:00",
        "1900-03-01 00:00:00", "1970-01-01 00:00:00", "2000-02-29 23:59:59", "2000-03-01 00:00:00",
        "2038-01-19 03:14:08", "2100-02-28 00:00:00", "2100-03-01 00:00:00", "9999-12-31 23:59:59",
    };
    const Tzdata utc("UTC");
    std::vector<Time> instants;
    // The texts name whole seconds, so the finer parts are added here: none, 1 µs, 1 ms with 500
    // µs, and the last microsecond of the second.
    for (const Time second : utc.parse(texts))
        for (const Time belowSecond : {0, 1, 1500, 999'999})
            instants.push_back(second + belowSecond);

    for (const ZoneReading& reading : utc.read(instants)) {
        SCOPED_TRACE(testing::PrintToString(reading.local));
        EXPECT_EQ(times->timeToUTCDateTime(reading.time), reading.local);
        // Floored before the division, which would otherwise round times before 1900 upward:
        // -999'999 µs belongs to millisecond -1000, not -999.
        const std::int64_t millis = floorToMillisecond(reading.time) / 1000;
        EXPECT_EQ(times->millisToUTCDateTime(millis), toSeconds(reading.local, reading.local.millisecond));

        DateTime record = reading.local;
        // An impossible weekday goes in, so the comparison after the call proves that the
        // conversion ignored it and wrote the right one into the caller's record. The microsecond
        // of the record does not count towards the result.
        record.dayOfWeek = -1;
        EXPECT_EQ(times->utcDateTimeToTime(record), floorToMillisecond(reading.time));
        EXPECT_EQ(record.dayOfWeek, reading.local.dayOfWeek);
        record.dayOfWeek = -1;
        EXPECT_EQ(times->utcDateTimeToMillis(record), millis);
        EXPECT_EQ(record.dayOfWeek, reading.local.dayOfWeek);
    }

    // Two fixed points that need no tzdata: 1500 µs after the start of 1900, a Monday, and the
    // start of 2000, a Saturday.
    DateTime monday = makeDate(1900, 1, 1, 0, 0, 0, 1);
    monday.microsecond = 500;
    monday.dayOfWeek = 1;
    EXPECT_EQ(times->timeToUTCDateTime(1500), monday);
    DateTime millennium = makeDate(2000, 1, 1);
    EXPECT_EQ(times->utcDateTimeToTime(millennium), 3155673600000000);
    EXPECT_EQ(millennium.dayOfWeek, 6);
}

// A zero result is also the valid time 1900-01-01 00:00:00, so a caller cannot tell a failure from
// that date by the number alone.
TEST_F(TimeValueTest, DatesThatDoNotExistGiveZeroAndTimesBeyondWindowsAZeroedRecord) {
    // The last two dates turn into 1 January 2021 if year or month is cut to the 16 bits of a
    // SYSTEMTIME before it is checked.
    const DateTime invalid[] = {
        makeDate(2021, 2, 29),          makeDate(2021, 13, 1),
        makeDate(2021, 0, 1),           makeDate(2021, 1, 0),
        makeDate(2021, 1, 1, 24),       makeDate(2021, 1, 1, 0, 60),
        makeDate(2021, 1, 1, 0, 0, 60), makeDate(2021, 1, 1, 0, 0, 0, 1000),
        makeDate(1600, 12, 31),         makeDate(-1, 1, 1),
        makeDate(2021 + 0x10000, 1, 1), makeDate(2021, 1 + 0x10000, 1),
    };
    for (DateTime record : invalid) {
        SCOPED_TRACE(testing::PrintToString(record));
        // A weekday that no conversion would produce shows that a failed call leaves the record as
        // it was.
        record.dayOfWeek = 9;
        const DateTime given = record;
        EXPECT_EQ(times->utcDateTimeToTime(record), 0);
        EXPECT_EQ(times->utcDateTimeToMillis(record), 0);
        EXPECT_EQ(record, given);
        EXPECT_EQ(times->localDateTimeToTime(record), 0);
        EXPECT_EQ(times->localDateTimeToMillis(record), 0);
        EXPECT_EQ(times->localToUTCDateTime(record), given);
        EXPECT_EQ(times->utcToLocalDateTime(record), given);
    }

    // The same numbers are passed as milliseconds too, where they lie a thousand times further
    // out.
    const Time beyond[] = {LLONG_MIN, -9'435'484'800'000'001, LLONG_MAX / 10, LLONG_MAX};
    for (const Time time : beyond) {
        SCOPED_TRACE(time);
        EXPECT_EQ(times->timeToUTCDateTime(time), DateTime());
        EXPECT_EQ(times->timeToLocalDateTime(time), DateTime());
        EXPECT_EQ(times->millisToUTCDateTime(time), DateTime());
        EXPECT_EQ(times->millisToLocalDateTime(time), DateTime());
        // Shifts between UTC and local time hand the input back unchanged, in keeping with the
        // offset of 0 reported for it.
        EXPECT_EQ(times->utcToLocalTime(time), time);
        EXPECT_EQ(times->localToUTCTime(time), time);
        EXPECT_EQ(times->getUTCOffsetAt(time), 0);
        EXPECT_EQ(times->formatDateTime(time), "");
        EXPECT_EQ(times->formatDate(time), "");
        EXPECT_EQ(times->formatTime(time), "");
    }
}

TEST_F(TimeValueTest, TheClockAgreesWithLinux) {
    const ScratchFolder folder;
    const Time before = times->getCurrentTime();
    const std::int64_t millis = times->getCurrentTimeMillis();
    const DateTime utc = times->getUTCDateTime();
    // Read between the two calls for the current time, so that both can serve as its bounds.
    const Time unixNow = (std::stoll(runUnix(folder, "date +%s")) + kUnixEpochSeconds) * kMicrosecondsPerSecond;
    const Time after = times->getCurrentTime();

    EXPECT_LE(before / 1000, millis);
    EXPECT_LE(millis, after / 1000);
    // date prints whole seconds and can therefore fall up to a second below the earlier reading.
    // The record of the UTC clock below has no milliseconds and gets the same allowance.
    EXPECT_LE(before - kMicrosecondsPerSecond, unixNow);
    EXPECT_LE(unixNow, after);

    EXPECT_EQ(utc.millisecond, 0);
    EXPECT_EQ(utc.utcOffsetMinutes, 0);
    EXPECT_EQ(utc.zoneOffset, 0);
    // A copy is converted because the call writes the weekday. That the copy stays equal shows the
    // clock's record already had the right one.
    DateTime copy = utc;
    const Time shown = times->utcDateTimeToTime(copy);
    EXPECT_EQ(copy, utc);
    EXPECT_LE(before - kMicrosecondsPerSecond, shown);
    EXPECT_LE(shown, after);
}

TEST_F(TimeValueTest, TextsShowTheUTCFieldsInTheUsersShortFormat) {
    // The test prefix runs in the C locale, which Wine formats as American English.
    DateTime record = makeDate(2021, 10, 31, 1, 30, 45, 500);
    const Time time = times->utcDateTimeToTime(record);
    EXPECT_EQ(times->formatDate(time), "10/31/2021");
    EXPECT_EQ(times->formatTime(time), "1:30 AM");
    EXPECT_EQ(times->formatDateTime(time), "10/31/2021 1:30 AM");
}

} // namespace
} // namespace tavo::win32
