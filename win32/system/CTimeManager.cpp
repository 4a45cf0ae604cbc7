/*
 * Turns microsecond time values into calendar records or text and back, with SYSTEMTIME as the
 * step between, and moves them between UTC and the user's zone. Records are checked on the way in,
 * so a date that does not exist never reaches Windows. The constructor looks up the zone functions
 * once; for time values, rules worked out from the current zone's bias take over where one is
 * absent or fails. Failures are not thrown: a method hands back its input, an empty record, 0 or
 * an empty string.
 */
#include "win32/system/CTimeManager.h"

#include <chrono>
#include <optional>
#include <string>

#include "core/object/CGlobalObjFactory.h"
#include "win32/system/ExportedFunction.h"
#include "win32/system/FileTime.h"
#include "win32/system/TimeZoneRules.h"

namespace tavo::win32 {
namespace {

constexpr std::int64_t kMicrosecondsPerMillisecond = 1000;
constexpr std::int64_t kMicrosecondsPerMinute = 60'000'000;

std::optional<TIME_ZONE_INFORMATION> getCurrentZone() {
    TIME_ZONE_INFORMATION zone;
    // Every other result fills the structure, TIME_ZONE_ID_UNKNOWN included, which is what a zone
    // without daylight saving gives.
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID)
        return std::nullopt;
    return zone;
}

// Wine takes some dates that do not exist, such as 29 February 2021, for the next one that does.
bool isValid(const DateTime& record) {
    using namespace std::chrono;
    constexpr int kFirstYear = 1601, kLastYear = 30827, kMonths = 12;
    if (record.year < kFirstYear || record.year > kLastYear || record.month < 1 || record.month > kMonths ||
        record.day < 1)
        return false;
    const year_month_day date{year{record.year}, month{static_cast<unsigned>(record.month)},
                              day{static_cast<unsigned>(record.day)}};
    return date.ok() && record.hour >= 0 && record.hour < 24 && record.minute >= 0 && record.minute < 60 &&
           record.second >= 0 && record.second < 60 && record.millisecond >= 0 && record.millisecond < 1000;
}

// Year to millisecond; none when those make no date.
std::optional<SYSTEMTIME> toSystemTime(const DateTime& record) {
    if (!isValid(record))
        return std::nullopt;
    const auto field = [](std::int32_t value) { return static_cast<WORD>(value); };
    // The 0 is wDayOfWeek. A record's own dayOfWeek is not passed on; utcDateTimeToTime() works it
    // out from the date.
    return SYSTEMTIME{field(record.year),   field(record.month),      0,
                      field(record.day),    field(record.hour),       field(record.minute),
                      field(record.second), field(record.millisecond)};
}

// The date and the clock to the second, every other field 0.
DateTime toDateTime(const SYSTEMTIME& fields) {
    DateTime record;
    record.year = fields.wYear;
    record.month = fields.wMonth;
    record.day = fields.wDay;
    record.hour = fields.wHour;
    record.minute = fields.wMinute;
    record.second = fields.wSecond;
    record.dayOfWeek = fields.wDayOfWeek;
    return record;
}

// The time value of a record's fields taken as UTC, microseconds not included.
std::optional<Time> getFieldsTime(const DateTime& record) {
    const auto fields = toSystemTime(record);
    return fields ? systemTimeToTime(*fields) : std::nullopt;
}

// Rounds towards the past, also for negative values, where % leaves a negative rest: -1500 has the
// rest -500, which becomes 500, and the result is -2000. For 1500 it is 1000.
Time floorToMillisecond(Time time) {
    const Time below = time % kMicrosecondsPerMillisecond;
    return time - (below < 0 ? below + kMicrosecondsPerMillisecond : below);
}

// GetDateFormatW or GetTimeFormatW.
String formatWith(decltype(&GetDateFormatW) format, DWORD flags, const SYSTEMTIME& fields) {
    // With a length of 0 the function writes nothing and returns the size it needs, terminating
    // null included.
    const int length = format(LOCALE_USER_DEFAULT, flags, &fields, nullptr, nullptr, 0);
    if (length <= 0)
        return String();
    std::wstring text(length, L'\0');
    const int written = format(LOCALE_USER_DEFAULT, flags, &fields, nullptr, text.data(), length);
    if (written <= 0)
        return String();
    // The count includes the null that Windows wrote, which must not become part of the string.
    text.resize(written - 1);
    return String::fromWide(text);
}

} // namespace

CTimeManager::CTimeManager() : CTimeManager(getWindowsVersion()) {}

// A pointer left null steers later calls: utcToLocalTime() and localToUTCTime() then calculate
// with the zone's bias, while the two methods that convert record to record return what they were
// given.
CTimeManager::CTimeManager(const WindowsVersion& version) {
    // Always loaded, and never unloaded while the process runs.
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (!kernel32)
        return;
    constexpr int kNever = WindowsVersion::kNever;
    if (version.isNT)
        lookUpFunction(systemTimeToTzSpecificLocalTime_, kernel32, "SystemTimeToTzSpecificLocalTime");
    if (version.isAtLeast(5, 1, kNever, kNever))
        lookUpFunction(tzSpecificLocalTimeToSystemTime_, kernel32, "TzSpecificLocalTimeToSystemTime");
    if (version.isAtLeast(6, 0, kNever, kNever))
        lookUpFunction(getTimeZoneInformationForYear_, kernel32, "GetTimeZoneInformationForYear");
}

std::int64_t CTimeManager::getCurrentTimeMillis() const {
    return getCurrentTime() / kMicrosecondsPerMillisecond;
}

Time CTimeManager::getCurrentTime() const {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return fileTimeToMicroseconds(&now);
}

DateTime CTimeManager::getLocalDateTime() const {
    // Both clocks from one reading, or the offset would be wrong by a day whenever the dates differ.
    const Time utc = floorToMillisecond(getCurrentTime());
    // The conversion goes through SYSTEMTIME, which ends at milliseconds. Had the reading kept 300
    // microseconds, a zone of +60 minutes would come out 300 microseconds short and the division
    // below would make it 59.
    const Time local = utcToLocalTime(utc);
    const auto fields = timeToSystemTime(local);
    if (!fields)
        return {};
    DateTime record = toDateTime(*fields);
    record.utcOffsetMinutes = static_cast<std::int32_t>((local - utc) / kMicrosecondsPerMinute);
    return record;
}

DateTime CTimeManager::getUTCDateTime() const {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return toDateTime(now);
}

// A null zone means the one that is active now. When the record is no date, or Windows cannot
// convert it, the input comes back unchanged, so the caller cannot tell this from a zone at UTC.
DateTime CTimeManager::localToUTCDateTime(const DateTime& local) const {
    const auto fields = toSystemTime(local);
    SYSTEMTIME utc;
    if (!fields || !tzSpecificLocalTimeToSystemTime_ || !tzSpecificLocalTimeToSystemTime_(nullptr, &*fields, &utc))
        return local;
    return toDateTime(utc);
}

DateTime CTimeManager::utcToLocalDateTime(const DateTime& utc) const {
    const auto fields = toSystemTime(utc);
    if (!fields || !systemTimeToTzSpecificLocalTime_)
        return utc;
    // The rules of the record's own year, where Windows knows them.
    TIME_ZONE_INFORMATION ofYear;
    // If the year's rules cannot be had, the null passed below selects the rules in force now.
    const bool hasYear =
        getTimeZoneInformationForYear_ && getTimeZoneInformationForYear_(fields->wYear, nullptr, &ofYear);
    SYSTEMTIME local;
    if (!systemTimeToTzSpecificLocalTime_(hasYear ? &ofYear : nullptr, &*fields, &local))
        return utc;
    return toDateTime(local);
}

DateTime CTimeManager::millisToLocalDateTime(std::int64_t millis) const {
    return millisToDateTime(millis, true);
}

DateTime CTimeManager::timeToLocalDateTime(Time time) const {
    return timeToDateTime(time, true);
}

DateTime CTimeManager::millisToUTCDateTime(std::int64_t millis) const {
    return millisToDateTime(millis, false);
}

DateTime CTimeManager::timeToUTCDateTime(Time time) const {
    return timeToDateTime(time, false);
}

// Reads the fields as if they were UTC and then takes the zone's offset away: 12:00 in a zone two
// hours ahead becomes the value of 10:00 UTC. The offsets stored in the record play no part, and a
// record that is no date gives 0.
Time CTimeManager::localDateTimeToTime(DateTime local) const {
    const auto fieldsTime = getFieldsTime(local);
    // The offset of the instant that the fields show, not of the one they would show in UTC.
    return fieldsTime ? localToUTCTime(*fieldsTime) : 0;
}

std::int64_t CTimeManager::localDateTimeToMillis(DateTime local) const {
    return localDateTimeToTime(local) / kMicrosecondsPerMillisecond;
}

std::int64_t CTimeManager::utcDateTimeToMillis(DateTime& utc) const {
    return utcDateTimeToTime(utc) / kMicrosecondsPerMillisecond;
}

// Writes the weekday into the caller's record, which is why it takes a reference that is not
// const. A record that is no date gives 0 and stays as it was.
Time CTimeManager::utcDateTimeToTime(DateTime& utc) const {
    const auto time = getFieldsTime(utc);
    if (!time)
        return 0;
    if (const auto fields = timeToSystemTime(*time))
        utc.dayOfWeek = fields->wDayOfWeek;
    return *time;
}

// Bias is what must be added to local time to get UTC, hence the minus: one hour ahead of UTC is a
// Bias of -60 and gives 3,600,000,000. Daylight saving is left out; getUTCOffsetAt() includes it.
std::int64_t CTimeManager::getTimeZoneOffset() const {
    const auto zone = getCurrentZone();
    return zone ? -zone->Bias * kMicrosecondsPerMinute : 0;
}

std::int64_t CTimeManager::getUTCOffsetAt(Time utc) const {
    // Outside the dates of Windows there is no offset, and rounding down could overflow.
    if (!timeToSystemTime(utc))
        return 0;
    // Whole milliseconds, which the zone functions keep unchanged.
    const Time instant = floorToMillisecond(utc);
    return utcToLocalTime(instant) - instant;
}

// By way of Windows the result loses what is below a millisecond, while the fallback is plain
// arithmetic and keeps it. A time outside the dates of Windows comes back unchanged.
Time CTimeManager::utcToLocalTime(Time utc) const {
    const auto fields = timeToSystemTime(utc);
    if (!fields)
        return utc;
    SYSTEMTIME local;
    if (systemTimeToTzSpecificLocalTime_ && systemTimeToTzSpecificLocalTime_(nullptr, &*fields, &local)) {
        if (const auto time = systemTimeToTime(local))
            return *time;
    }
    const auto zone = getCurrentZone();
    return zone ? utc - getBiasAtUTCTime(utc, *zone) * kMicrosecondsPerMinute : utc;
}

Time CTimeManager::localToUTCTime(Time local) const {
    const auto fields = timeToSystemTime(local);
    if (!fields)
        return local;
    SYSTEMTIME utc;
    if (tzSpecificLocalTimeToSystemTime_ && tzSpecificLocalTimeToSystemTime_(nullptr, &*fields, &utc)) {
        if (const auto time = systemTimeToTime(utc))
            return *time;
    }
    const auto zone = getCurrentZone();
    // The bias is added here and subtracted in utcToLocalTime(). It is looked up by the local
    // fields, since a zone states its switches to and from daylight saving in local time.
    return zone ? local + getBiasAtLocalTime(*fields, *zone) * kMicrosecondsPerMinute : local;
}

// Shows the value as it stands, with no zone applied: for a local date, pass a time that
// utcToLocalTime() has converted.
String CTimeManager::formatDate(Time time) const {
    const auto fields = timeToSystemTime(time);
    return fields ? formatWith(GetDateFormatW, DATE_SHORTDATE, *fields) : String();
}

String CTimeManager::formatTime(Time time) const {
    const auto fields = timeToSystemTime(time);
    return fields ? formatWith(GetTimeFormatW, TIME_NOSECONDS, *fields) : String();
}

// Without a date the result is empty; without a clock it is the date alone.
String CTimeManager::formatDateTime(Time time) const {
    const String date = formatDate(time);
    if (date.isEmpty())
        return date;
    const String clock = formatTime(time);
    return clock.isEmpty() ? date : date + " " + clock;
}

// Adds the offset itself instead of calling utcToLocalTime(), which may drop the microseconds that
// the record has to show.
DateTime CTimeManager::timeToDateTime(Time time, bool local) const {
    const std::int64_t applied = local ? getUTCOffsetAt(time) : 0;
    Time shown = 0;
    if (__builtin_add_overflow(time, applied, &shown))
        return {};
    const auto fields = timeToSystemTime(shown);
    if (!fields)
        return {};
    DateTime record = toDateTime(*fields);
    record.millisecond = fields->wMilliseconds;
    // Between 0 and 999 even for negative times: -1 less its floor of -1000 is 999.
    record.microsecond = static_cast<std::int32_t>(shown - floorToMillisecond(shown));
    // This is the zone's offset without daylight saving, and appliedOffset the one in force at
    // that time. In summer they can differ by an hour.
    record.zoneOffset = local ? getTimeZoneOffset() : 0;
    record.appliedOffset = applied;
    return record;
}

DateTime CTimeManager::millisToDateTime(std::int64_t millis, bool local) const {
    Time time = 0;
    // Beyond about 9.2 quadrillion milliseconds either way the product does not fit in 64 bits,
    // and the record stays empty.
    if (__builtin_mul_overflow(millis, kMicrosecondsPerMillisecond, &time))
        return {};
    return timeToDateTime(time, local);
}

} // namespace tavo::win32

namespace tavo {

P<ITimeManager> createTimeManager() {
    return createObject<win32::CTimeManager>();
}

P<ITimeManager>& getTimeManager() {
    return getSingleton<createTimeManager>();
}

} // namespace tavo
