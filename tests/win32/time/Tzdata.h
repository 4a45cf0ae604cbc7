#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/system/ITimeManager.h"

// What the machine's own tzdata says of a zone, asked through Linux's zdump and date: the yardstick of the time tests.
namespace tavo {

// From 1900 to the Unix epoch, as RFC 868 counts it.
inline constexpr std::int64_t kUnixEpochSeconds = 2208988800;
inline constexpr Time kMicrosecondsPerSecond = 1'000'000;
inline constexpr Time kMicrosecondsPerMinute = 60 * kMicrosecondsPerSecond;
inline constexpr Time kMicrosecondsPerHour = 60 * kMicrosecondsPerMinute;

// One instant, and the zone's clock at it.
struct ZoneReading {
    Time time;
    // Year to microsecond and the weekday; the offsets are left 0.
    DateTime local;
    // Added to UTC, in µs.
    std::int64_t offset;
};

class Tzdata {
public:
    explicit Tzdata(std::string zone) : zone_(std::move(zone)) {}
    // That of TZ, which Wine follows.
    static Tzdata ofThisProcess();

    const std::string& getZone() const { return zone_; }
    // The instants of these years at which the zone changes its offset.
    std::vector<Time> getTransitions(int firstYear, int lastYear) const;
    // In the order of `instants`.
    std::vector<ZoneReading> read(std::span<const Time> instants) const;
    // The instants at which the zone's clock shows these texts, "2021-03-14 05:00:00".
    std::vector<Time> parse(std::span<const std::string> clockTexts) const;

private:
    std::string zone_;
};

// Instants that test a zone's rules in these years: each change with what lies a microsecond to two hours around it,
// each turn of a year hour by hour, and two days of each month.
std::vector<Time> getTestInstants(std::span<const Time> transitions, std::span<const int> years);

// True when the local clock shows this instant's time only once and at no other instant, taking the changes to be
// no more than an hour.
bool isOutsideChanges(Time time, std::span<const Time> transitions);

Time floorToMillisecond(Time time);

} // namespace tavo
