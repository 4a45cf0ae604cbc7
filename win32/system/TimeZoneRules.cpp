#include "win32/system/TimeZoneRules.h"

#include <chrono>
#include <compare>
#include <optional>
#include <tuple>

#include "win32/system/FileTime.h"

namespace tavo::win32 {
namespace {

constexpr Time kMicrosecondsPerMinute = 60'000'000;
constexpr int kDaysPerWeek = 7;

int toSign(std::strong_ordering order) {
    return std::is_lt(order) ? -1 : std::is_gt(order) ? 1 : 0;
}

// The day of the month on which the rule's change falls: its nth weekday, or the last one when the month has fewer.
int getTransitionDay(int year, int month, const SYSTEMTIME& rule) {
    using namespace std::chrono;
    const year_month yearMonth{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}};
    const int firstWeekday = static_cast<int>(weekday{sys_days{yearMonth / 1}}.c_encoding());
    const int lastDay = static_cast<int>(unsigned{(yearMonth / last).day()});

    int day = 1 + rule.wDayOfWeek - firstWeekday;
    if (rule.wDayOfWeek < firstWeekday)
        day += kDaysPerWeek;
    int transitionDay = 0;
    for (int occurrence = 1; occurrence <= rule.wDay && day <= lastDay; ++occurrence, day += kDaysPerWeek)
        transitionDay = day;
    return transitionDay;
}

// The calendar fields of the clock that is `bias` minutes behind UTC.
std::optional<SYSTEMTIME> getClock(Time utc, LONG bias) {
    Time local = 0;
    if (__builtin_sub_overflow(utc, bias * kMicrosecondsPerMinute, &local))
        return std::nullopt;
    return timeToSystemTime(local);
}

bool hasDaylightSaving(const TIME_ZONE_INFORMATION& zone) {
    return zone.DaylightDate.wMonth != 0;
}

// `afterStart` and `beforeEnd` place a time against the changes to and from daylight saving.
bool isDaylightTime(const TIME_ZONE_INFORMATION& zone, int afterStart, int beforeEnd) {
    // In the south daylight saving spans the turn of the year.
    if (zone.DaylightDate.wMonth >= zone.StandardDate.wMonth)
        return afterStart >= 0 || beforeEnd < 0;
    return afterStart >= 0 && beforeEnd < 0;
}

LONG addSaving(const TIME_ZONE_INFORMATION& zone, bool daylight) {
    return zone.Bias + (daylight ? zone.DaylightBias : zone.StandardBias);
}

} // namespace

int compareWithTransition(const SYSTEMTIME& time, const SYSTEMTIME& rule) {
    if (time.wMonth != rule.wMonth)
        return time.wMonth < rule.wMonth ? -1 : 1;
    const int transitionDay = getTransitionDay(time.wYear, time.wMonth, rule);
    const auto clock = [](const SYSTEMTIME& at) {
        return std::tuple(at.wHour, at.wMinute, at.wSecond, at.wMilliseconds);
    };
    if (time.wDay != transitionDay)
        return time.wDay < transitionDay ? -1 : 1;
    return toSign(clock(time) <=> clock(rule));
}

LONG getBiasAtLocalTime(const SYSTEMTIME& local, const TIME_ZONE_INFORMATION& zone) {
    if (!hasDaylightSaving(zone))
        return zone.Bias;
    const int afterStart = compareWithTransition(local, zone.DaylightDate);
    const int beforeEnd = compareWithTransition(local, zone.StandardDate);
    return addSaving(zone, isDaylightTime(zone, afterStart, beforeEnd));
}

LONG getBiasAtUTCTime(Time utc, const TIME_ZONE_INFORMATION& zone) {
    if (!hasDaylightSaving(zone))
        return zone.Bias;
    // The start is given on the standard clock, the end on the daylight one.
    const auto standard = getClock(utc, addSaving(zone, false));
    const auto daylight = getClock(utc, addSaving(zone, true));
    if (!standard || !daylight)
        return zone.Bias;
    int afterStart = compareWithTransition(*standard, zone.DaylightDate);
    int beforeEnd = compareWithTransition(*daylight, zone.StandardDate);
    // Near New Year the two clocks can show different years, and each rule belongs to the year of its own clock.
    if (daylight->wYear < standard->wYear)
        afterStart = 1;
    else if (daylight->wYear > standard->wYear)
        beforeEnd = 1;
    return addSaving(zone, isDaylightTime(zone, afterStart, beforeEnd));
}

} // namespace tavo::win32
