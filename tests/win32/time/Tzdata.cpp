/*
 * Asks zdump and date for a zone's changes, clock readings and instants, and turns their text into
 * Time values. Each query goes through a scratch folder and runUnix, with input for date written
 * to a file of one entry per line, so that lines and instants can be matched by position. Times
 * cross over as whole Unix seconds, and the part below the second is put back afterwards. The free
 * functions at the end choose the instants that the tests ask about and tell which of them have an
 * unambiguous local time.
 */
#include "tests/win32/time/Tzdata.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tests/support/UnixTools.h"

namespace tavo {
namespace {

// Rounds down where plain division rounds toward zero: -1 by 1'000'000 gives -1, not 0. The
// divisor must be positive, as the sign of the remainder is what reveals a negative value.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

std::int64_t toUnixSeconds(Time time) {
    return floorDivide(time, kMicrosecondsPerSecond) - kUnixEpochSeconds;
}

Time fromUnixSeconds(std::int64_t seconds) {
    return (seconds + kUnixEpochSeconds) * kMicrosecondsPerSecond;
}

std::vector<std::string> toLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A newline at the end of the output adds no empty line, so the count equals the number of
    // lines printed.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

Time getUTCTime(int year, int month, int day, int hour) {
    // Only to lay out the test instants; what they show is asked of tzdata.
    const auto days = [](int y, int m, int d) {
        // Years are counted from March, which puts the leap day at the end and keeps the month
        // lengths regular. For 1 January 1970 the year becomes 1969, with era 4, year 369 of it
        // and day 306: 584388 + 134685 + 92 - 3 + 306 - 719468 = 0.
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yearOfEra = y - era * 400;
        const int dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
    };
    // The hour may pass 23 and then runs into the next day, which the turn of the year below
    // relies on.
    return fromUnixSeconds(std::int64_t{days(year, month, day)} * 86400 + hour * 3600);
}

} // namespace

Tzdata Tzdata::ofThisProcess() {
    const char* zone = std::getenv("TZ");
    // An unset TZ and an empty one both count as UTC.
    return Tzdata(zone && *zone ? zone : "UTC");
}

std::vector<Time> Tzdata::getTransitions(int firstYear, int lastYear) const {
    // zdump lists the last second before each change and the first one after it.
    const ScratchFolder folder;
    // The first sed keeps the UT text of the lines that carry an isdst field, date turns it into
    // Unix seconds, and the last sed keeps the second of each pair. Berlin in March 2021 gives
    // 00:59:59 and 01:00:00 UT, and 01:00:00 is the change. The upper year is raised by one so
    // that the last year is covered whole.
    const std::string output =
        runUnix(folder, "zdump -v -c " + std::to_string(firstYear) + ',' + std::to_string(lastYear + 1) + " '" + zone_ +
                            "' | sed -n 's/^[^ ]* *\\(.* UT\\) = .*isdst.*/\\1/p' | "
                            "date -u -f - +%s | sed -n 'n;p'");
    std::vector<Time> transitions;
    for (const std::string& line : toLines(output))
        transitions.push_back(fromUnixSeconds(std::stoll(line)));
    return transitions;
}

std::vector<ZoneReading> Tzdata::read(std::span<const Time> instants) const {
    std::string seconds;
    for (const Time time : instants)
        seconds += '@' + std::to_string(toUnixSeconds(time)) + '\n';
    const ScratchFolder folder;
    folder.write("instants", seconds);
    const std::vector<std::string> lines =
        toLines(runUnix(folder, "TZ='" + zone_ + "' date -f instants '+%Y %m %d %H %M %S %w %z'"));
    // Readings are matched to instants by position, so one missing line would shift all that
    // follow.
    if (lines.size() != instants.size())
        throw std::runtime_error("date read " + std::to_string(instants.size()) + " instants and printed " +
                                 std::to_string(lines.size()) + " lines");

    std::vector<ZoneReading> readings;
    for (size_t index = 0; index < instants.size(); ++index) {
        ZoneReading reading{instants[index], {}, 0};
        DateTime& local = reading.local;
        char sign = '+';
        int hours = 0, minutes = 0;
        // All ten values must be read. An offset such as +0530 splits into sign, 5 and 30. It has
        // no seconds, so a zone's old local mean time cannot be read exactly here.
        if (std::sscanf(lines[index].c_str(), "%d %d %d %d %d %d %d %c%2d%2d", &local.year, &local.month, &local.day,
                        &local.hour, &local.minute, &local.second, &local.dayOfWeek, &sign, &hours, &minutes) != 10)
            throw std::runtime_error("date printed " + lines[index]);
        // Floored, so the remainder is not negative before 1900 either: -1 µs gives 999 ms and 999
        // µs.
        const Time belowSecond = instants[index] - floorDivide(instants[index], kMicrosecondsPerSecond) * 1'000'000;
        local.millisecond = static_cast<int>(belowSecond / 1000);
        local.microsecond = static_cast<int>(belowSecond % 1000);
        // The sign applies to hours and minutes together, which also keeps it for an offset of
        // less than an hour.
        reading.offset = (sign == '-' ? -1 : 1) * (hours * kMicrosecondsPerHour + minutes * kMicrosecondsPerMinute);
        readings.push_back(reading);
    }
    return readings;
}

std::vector<Time> Tzdata::parse(std::span<const std::string> clockTexts) const {
    std::string texts;
    for (const std::string& text : clockTexts)
        texts += text + '\n';
    const ScratchFolder folder;
    folder.write("texts", texts);
    std::vector<Time> instants;
    for (const std::string& line : toLines(runUnix(folder, "TZ='" + zone_ + "' date -f texts +%s")))
        instants.push_back(fromUnixSeconds(std::stoll(line)));
    // Callers rely on one instant for each text, in the same order.
    if (instants.size() != clockTexts.size())
        throw std::runtime_error("date could not read every text");
    return instants;
}

std::vector<Time> getTestInstants(std::span<const Time> transitions, std::span<const int> years) {
    std::vector<Time> instants;
    // Includes the last microsecond before a change and the change itself, where an error of one
    // unit would show.
    constexpr Time kAround[] = {-2 * kMicrosecondsPerHour, -kMicrosecondsPerHour, -kMicrosecondsPerMinute, -1, 0, 1000,
                                kMicrosecondsPerMinute,    kMicrosecondsPerHour,  2 * kMicrosecondsPerHour};
    for (const Time transition : transitions)
        for (const Time distance : kAround)
            instants.push_back(transition + distance);
    constexpr Time kBelowSecond = 123'456;
    for (const int year : years) {
        for (int month = 1; month <= 12; ++month)
            for (const int day : {1, 15})
                instants.push_back(getUTCTime(year, month, day, 12) + kBelowSecond);
        // From 00:30 UTC on 31 December to 23:30 on 1 January, long enough to hold local midnight
        // both east and west of Greenwich.
        for (int hour = 0; hour < 48; ++hour)
            instants.push_back(getUTCTime(year, 12, 31, hour) + 30 * kMicrosecondsPerMinute + kBelowSecond);
    }
    return instants;
}

bool isOutsideChanges(Time time, std::span<const Time> transitions) {
    return std::ranges::none_of(transitions, [time](Time transition) {
        // Both ends are open. For Berlin's change at 01:00 UTC on 31 October 2021, instants after
        // 23:00 and before 02:00 are refused, which covers both passes through the repeated hour.
        // Without transitions each instant is accepted.
        return time > transition - 2 * kMicrosecondsPerHour && time < transition + kMicrosecondsPerHour;
    });
}

Time floorToMillisecond(Time time) {
    return floorDivide(time, 1000) * 1000;
}

} // namespace tavo
