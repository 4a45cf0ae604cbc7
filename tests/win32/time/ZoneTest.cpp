/*
 * Compares CTimeManager with tzdata in the zone that TZ names. The facts about that zone are
 * gathered once, on first use, and shared by all tests. Each test runs for three Windows versions,
 * and the flags of a Variant choose the expected result where a version lacks a zone function. UTC
 * readings are compared at all instants, local ones away from the changes, and the last test
 * compares the running clock with date.
 */
#include <windows.h>

#include <algorithm>
#include <iterator>

#include "core/object/CObject.h"
#include "tests/support/Matchers.h"
#include "tests/support/UnixTools.h"
#include "tests/win32/time/TimeTesting.h"
#include "tests/win32/time/Tzdata.h"
#include "win32/system/CTimeManager.h"

// These run in the zone of TZ: CMake starts this program once in each of several.
namespace tavo::win32 {
namespace {

// What the machine's tzdata says of the zone of this process.
struct ZoneFacts {
    std::string zone;
    std::vector<Time> transitions;
    std::vector<ZoneReading> readings;
    std::int64_t standardOffset;
};

const ZoneFacts& getFacts() {
    // A function-local static, so the tools run once in the process and the references held by the
    // fixtures stay valid until it ends.
    static const ZoneFacts facts = [] {
        const Tzdata tzdata = Tzdata::ofThisProcess();
        constexpr int kYears[] = {2021, 2026};
        ZoneFacts made{tzdata.getZone(), {}, {}, 0};
        for (const int year : kYears)
            std::ranges::copy(tzdata.getTransitions(year, year), std::back_inserter(made.transitions));
        // Needs the transitions filled in first. The two years alone give 144 readings, so the
        // minimum below is never taken of an empty list.
        made.readings = tzdata.read(getTestInstants(made.transitions, kYears));
        // Daylight saving adds to the standard offset in each zone tested.
        made.standardOffset =
            std::ranges::min(made.readings, {}, [](const ZoneReading& reading) { return reading.offset; }).offset;
        return made;
    }();
    return facts;
}

// Managers as Windows versions without some zone functions would have them.
struct Variant {
    const char* name;
    WindowsVersion version;
    // These concern the conversions from record to record, which hand back their input when the
    // function is missing. The other results are expected to be the same for each variant.
    bool convertsToLocal, convertsToUTC;
};

const Variant kVariants[] = {
    {"this Windows", getWindowsVersion(), true, true},
    {"NT 5.0, without TzSpecificLocalTimeToSystemTime", {true, 5, 0}, true, false},
    {"Windows 98, with neither zone function", {false, 4, 10}, false, false},
};

void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.name;
}

class ZoneTest : public testing::TestWithParam<Variant> {
protected:
    // The version is passed in, so one machine can run the paths of older systems.
    P<ITimeManager> times = createObject<CTimeManager>(GetParam().version);
    const ZoneFacts& facts = getFacts();
};

INSTANTIATE_TEST_SUITE_P(Zone, ZoneTest, testing::ValuesIn(kVariants),
                         [](const auto& info) { return "Variant" + std::to_string(info.index); });

// The record expected of a conversion to local time. In a Berlin summer the zone offset stays at
// the standard 3'600'000'000 µs while the applied one is 7'200'000'000. The offset in minutes is
// left at 0.
DateTime inZone(const ZoneReading& reading, std::int64_t standardOffset) {
    DateTime record = reading.local;
    record.zoneOffset = standardOffset;
    record.appliedOffset = reading.offset;
    return record;
}

TEST_P(ZoneTest, UTCTimesShowAsTzdataShowsThem) {
    EXPECT_EQ(times->getTimeZoneOffset(), facts.standardOffset) << facts.zone;
    for (const ZoneReading& reading : facts.readings) {
        SCOPED_TRACE(facts.zone + ", " + GetParam().name + ": " + testing::PrintToString(reading.local));
        EXPECT_EQ(times->getUTCOffsetAt(reading.time), reading.offset);
        // Compared in milliseconds, so a difference below that does not count.
        EXPECT_EQ(times->utcToLocalTime(reading.time) / 1000, (reading.time + reading.offset) / 1000);
        EXPECT_EQ(times->timeToLocalDateTime(reading.time), inZone(reading, facts.standardOffset));

        DateTime inMillis = inZone(reading, facts.standardOffset);
        // A time given in milliseconds has no microseconds to show.
        inMillis.microsecond = 0;
        EXPECT_EQ(times->millisToLocalDateTime(reading.time / 1000), inMillis);

        const DateTime utc = times->timeToUTCDateTime(reading.time);
        // A real conversion drops everything below the second, while a version without the
        // function returns the record with its milliseconds intact.
        const DateTime expected = GetParam().convertsToLocal ? toSeconds(reading.local) : utc;
        EXPECT_EQ(times->utcToLocalDateTime(utc), expected);
    }
}

TEST_P(ZoneTest, LocalTimesOutsideTheChangesGiveTheirInstant) {
    int tested = 0;
    for (const ZoneReading& reading : facts.readings) {
        // Near a change a local time may belong to two instants, and then there is no single right
        // answer.
        if (!isOutsideChanges(reading.time, facts.transitions))
            continue;
        ++tested;
        SCOPED_TRACE(facts.zone + ", " + GetParam().name + ": " + testing::PrintToString(reading.local));
        // Records convert to the millisecond, so the microseconds of the reading are not expected
        // back.
        const Time time = floorToMillisecond(reading.time);
        EXPECT_EQ(times->localDateTimeToTime(reading.local), time);
        EXPECT_EQ(times->localDateTimeToMillis(reading.local), time / 1000);
        EXPECT_EQ(times->localToUTCTime(reading.time + reading.offset) / 1000, time / 1000);

        DateTime back = times->timeToLocalDateTime(times->localDateTimeToTime(reading.local));
        // Lost on the way through the instant, so it is put back before the whole record is
        // compared.
        back.microsecond = reading.local.microsecond;
        EXPECT_EQ(back, inZone(reading, facts.standardOffset));

        const DateTime utc = times->timeToUTCDateTime(reading.time);
        EXPECT_EQ(times->localToUTCDateTime(reading.local), GetParam().convertsToUTC ? toSeconds(utc) : reading.local);
    }
    // Guards against a loop that skipped nearly everything and so passed without testing. A zone
    // without changes has 144 instants to offer.
    EXPECT_GT(tested, 100);
}

TEST_P(ZoneTest, TheLocalClockIsReadOnceWithItsTrueOffset) {
    const ScratchFolder folder;
    // Turns +0530 into 5 * 60 + 30 = 330 minutes. The sign is applied last, so it covers the
    // minutes too.
    const auto readOffset = [&folder] {
        const std::string offset = runUnix(folder, "date +%z");
        const int minutes = std::stoi(offset.substr(1, 2)) * 60 + std::stoi(offset.substr(3, 2));
        return offset[0] == '-' ? -minutes : minutes;
    };
    // Read before and after, since the zone could change its offset while the test runs. Either
    // value is then accepted.
    const int before = readOffset();
    const Time earliest = floorToMillisecond(times->getCurrentTime());
    const DateTime local = times->getLocalDateTime();
    const Time latest = times->getCurrentTime();
    const int after = readOffset();

    EXPECT_TRUE(local.utcOffsetMinutes == before || local.utcOffsetMinutes == after) << local.utcOffsetMinutes;
    DateTime fields = local;
    // Treats the local fields as UTC and takes the offset away: 14:00 shown at +120 minutes is
    // 12:00 UTC.
    const Time shown = times->utcDateTimeToTime(fields) - local.utcOffsetMinutes * kMicrosecondsPerMinute;
    EXPECT_EQ(fields.dayOfWeek, local.dayOfWeek);
    // The record has no milliseconds and can therefore lie up to a second before the first
    // reading.
    EXPECT_LE(earliest - kMicrosecondsPerSecond, shown);
    EXPECT_LE(shown, latest);
    DateTime withoutOffset = local;
    withoutOffset.utcOffsetMinutes = 0;
    EXPECT_EQ(toSeconds(withoutOffset), withoutOffset) << "only the fields to the second, the weekday and the offset";
}

} // namespace
} // namespace tavo::win32
