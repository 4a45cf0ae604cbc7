/*
 * Checks the arithmetic on Windows time zone records: where a time lies relative to a yearly
 * change, and which bias holds at a UTC or a local time. The first test uses dates picked by hand.
 * The second takes zone records typed in below and compares them with tzdata around each change,
 * leaving out local times near a change. The last one settles the hour that a change repeats,
 * which tzdata is not asked about.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win32/time/TimeTesting.h"
#include "tests/win32/time/Tzdata.h"
#include "win32/system/FileTime.h"
#include "win32/system/TimeZoneRules.h"

namespace tavo::win32 {
namespace {

constexpr WORD kSunday = 0, kLast = 5;

// The nth weekday of a month, 5 meaning the last, at a clock time.
SYSTEMTIME makeRule(WORD month, WORD occurrence, WORD hour, WORD weekday = kSunday) {
    // Year 0 marks a rule that recurs yearly, in which the day field holds the occurrence instead
    // of a day of the month.
    return {0, month, weekday, occurrence, hour, 0, 0, 0};
}

SYSTEMTIME makeTime(WORD year, WORD month, WORD day, WORD hour, WORD minute = 0, WORD second = 0,
                    WORD millisecond = 0) {
    // The weekday stays 0 whatever the date, so 23 October 2021, a Saturday, has to be recognized
    // by its date.
    return {year, month, 0, day, hour, minute, second, millisecond};
}

// Biases are minutes to add to local time to get UTC, so zones east of Greenwich have negative
// ones. The standard bias stays 0 and the daylight bias is an hour: Berlin has -60 in winter and
// -60 - 60 = -120 in summer.
TIME_ZONE_INFORMATION makeZone(LONG bias, const SYSTEMTIME& standard, const SYSTEMTIME& daylight) {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = bias;
    zone.StandardDate = standard;
    zone.DaylightDate = daylight;
    zone.DaylightBias = -60;
    return zone;
}

// The result is -1 before the change, 0 at its exact millisecond and 1 after it. March 2021 has
// four Sundays, so occurrence 5 must fall back to the fourth, the 28th.
TEST(TimeZoneRules, ATimeIsComparedWithTheChangeOfItsOwnYear) {
    const SYSTEMTIME lastSundayOfMarch = makeRule(3, kLast, 2);
    const SYSTEMTIME firstSundayOfAugust = makeRule(8, 1, 2);
    const SYSTEMTIME fourthSaturdayOfOctober = makeRule(10, 4, 3, 6);
    const struct {
        SYSTEMTIME time, rule;
        int expected;
    } cases[] = {
        {makeTime(2021, 3, 28, 2), lastSundayOfMarch, 0},
        {makeTime(2021, 3, 28, 1, 59, 59, 999), lastSundayOfMarch, -1},
        {makeTime(2021, 3, 28, 2, 0, 0, 1), lastSundayOfMarch, 1},
        {makeTime(2021, 3, 21, 12), lastSundayOfMarch, -1},
        {makeTime(2021, 3, 29, 0), lastSundayOfMarch, 1},
        {makeTime(2021, 2, 28, 23), lastSundayOfMarch, -1},
        {makeTime(2021, 4, 1, 0), lastSundayOfMarch, 1},
        // March 2026 has five Sundays.
        {makeTime(2026, 3, 29, 2), lastSundayOfMarch, 0},
        {makeTime(2026, 3, 22, 2), lastSundayOfMarch, -1},
        // 1 August 2021 is itself a Sunday, and 1 August 2026 a Saturday.
        {makeTime(2021, 8, 1, 2), firstSundayOfAugust, 0},
        {makeTime(2026, 8, 2, 2), firstSundayOfAugust, 0},
        {makeTime(2026, 8, 1, 2), firstSundayOfAugust, -1},
        // October 2021 has five Saturdays, and the fourth is not the last.
        {makeTime(2021, 10, 23, 3), fourthSaturdayOfOctober, 0},
        {makeTime(2021, 10, 30, 3), fourthSaturdayOfOctober, 1},
        {makeTime(2021, 10, 23, 2, 59), fourthSaturdayOfOctober, -1},
        {makeTime(2021, 10, 23, 3, 0, 1), fourthSaturdayOfOctober, 1},
    };
    for (const auto& [time, rule, expected] : cases)
        EXPECT_EQ(compareWithTransition(time, rule), expected)
            << time.wYear << '-' << time.wMonth << '-' << time.wDay << ' ' << time.wHour << ':' << time.wMinute << ':'
            << time.wSecond << '.' << time.wMilliseconds << " against month " << rule.wMonth;

    // A change within a minute, as some zones have at 23:59:59.999.
    SYSTEMTIME lastMoment = lastSundayOfMarch;
    lastMoment.wHour = 23;
    lastMoment.wMinute = 59;
    lastMoment.wSecond = 59;
    lastMoment.wMilliseconds = 999;
    EXPECT_EQ(compareWithTransition(makeTime(2021, 3, 28, 23, 59, 30), lastMoment), -1);
    EXPECT_EQ(compareWithTransition(makeTime(2021, 3, 28, 23, 59, 59, 999), lastMoment), 0);
}

// Zone records as Windows keeps them, with the tzdata zone whose rules they hold since 2008.
struct SuppliedZone {
    const char* tzdataName;
    TIME_ZONE_INFORMATION zone;
};

// The change to standard time is given in daylight time and the other in standard time, hence 3:00
// and 2:00 for Berlin. An empty rule has month 0, which means no daylight saving. Tests below pick
// Berlin and Sydney by index, so new zones belong at the end.
const SuppliedZone kSuppliedZones[] = {
    {"Europe/Berlin", makeZone(-60, makeRule(10, kLast, 3), makeRule(3, kLast, 2))},
    {"America/New_York", makeZone(300, makeRule(11, 1, 2), makeRule(3, 2, 2))},
    {"Australia/Sydney", makeZone(-600, makeRule(4, 1, 3), makeRule(10, 1, 2))},
    {"Australia/Adelaide", makeZone(-570, makeRule(4, 1, 3), makeRule(10, 1, 2))},
    {"Asia/Kolkata", makeZone(-330, {}, {})},
};

// Without this GoogleTest would print the raw bytes of the record when a test fails.
void PrintTo(const SuppliedZone& zone, std::ostream* out) {
    *out << zone.tzdataName;
}

class SuppliedZoneTest : public testing::TestWithParam<SuppliedZone> {};

INSTANTIATE_TEST_SUITE_P(TimeZoneRules, SuppliedZoneTest, testing::ValuesIn(kSuppliedZones),
                         [](const auto& info) { return "Zone" + std::to_string(info.index); });

TEST_P(SuppliedZoneTest, TheRulesAgreeWithTzdataAroundEveryChange) {
    const Tzdata tzdata(GetParam().tzdataName);
    const TIME_ZONE_INFORMATION& zone = GetParam().zone;
    constexpr int kYears[] = {2021, 2026};
    std::vector<Time> transitions;
    for (const int year : kYears) {
        // Asked year by year, as a single range from 2021 to 2026 would bring in the changes of
        // the years between.
        const std::vector<Time> ofYear = tzdata.getTransitions(year, year);
        transitions.insert(transitions.end(), ofYear.begin(), ofYear.end());
    }
    // Two changes in each of the two years, or none for a zone without rules. This also catches an
    // empty answer from zdump, with which the loop below would test no change at all.
    EXPECT_EQ(transitions.size(), zone.DaylightDate.wMonth ? 4u : 0u);

    for (const ZoneReading& reading : tzdata.read(getTestInstants(transitions, kYears))) {
        SCOPED_TRACE(tzdata.getZone() + ": " + testing::PrintToString(reading.local));
        // Tzdata gives what is added to UTC and Windows what is added to local time, so the sign
        // turns: 7'200'000'000 µs becomes -120 minutes.
        const LONG bias = static_cast<LONG>(-reading.offset / kMicrosecondsPerMinute);
        EXPECT_EQ(getBiasAtUTCTime(reading.time, zone), bias);
        // Near a change one local time can stand for two instants or for none, and no single bias
        // could be expected.
        if (isOutsideChanges(reading.time, transitions)) {
            EXPECT_EQ(getBiasAtLocalTime(*timeToSystemTime(reading.time + reading.offset), zone), bias);
        }
    }
}

// Berlin's clock shows 2:30 twice on 31 October 2021, first at -120 and then at -60, and the first
// is taken. From 3:00 on the time is unambiguous again. Sydney repeats its hour in April, with
// daylight time running across the turn of the year.
TEST(TimeZoneRules, AnHourThatTheChangeRepeatsIsTakenAsDaylightTime) {
    const TIME_ZONE_INFORMATION& berlin = kSuppliedZones[0].zone;
    EXPECT_EQ(getBiasAtLocalTime(makeTime(2021, 10, 31, 1, 59), berlin), -120);
    EXPECT_EQ(getBiasAtLocalTime(makeTime(2021, 10, 31, 2, 30), berlin), -120);
    EXPECT_EQ(getBiasAtLocalTime(makeTime(2021, 10, 31, 3, 0), berlin), -60);
    const TIME_ZONE_INFORMATION& sydney = kSuppliedZones[2].zone;
    EXPECT_EQ(getBiasAtLocalTime(makeTime(2021, 4, 4, 2, 30), sydney), -660);
    EXPECT_EQ(getBiasAtLocalTime(makeTime(2021, 4, 4, 3, 0), sydney), -600);
}

} // namespace
} // namespace tavo::win32
