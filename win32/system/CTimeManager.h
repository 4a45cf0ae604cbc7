#pragma once

#include <windows.h>

#include "core/object/CObject.h"
#include "data/system/ITimeManager.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {

// The clock, the calendar and the zone of Windows. Where a version of Windows lacks a function that converts between
// zones, the zone's yearly rules stand in for it.
class CTimeManager : public CObject, public virtual ITimeManager {
public:
    // With the zone functions of the running Windows.
    CTimeManager();
    // With those that `version` has, so that the fallbacks can run on any.
    explicit CTimeManager(const WindowsVersion& version);

    std::int64_t getCurrentTimeMillis() const override;
    Time getCurrentTime() const override;
    DateTime getLocalDateTime() const override;
    DateTime getUTCDateTime() const override;
    DateTime localToUTCDateTime(const DateTime& local) const override;
    DateTime utcToLocalDateTime(const DateTime& utc) const override;
    DateTime millisToLocalDateTime(std::int64_t millis) const override;
    DateTime timeToLocalDateTime(Time time) const override;
    DateTime millisToUTCDateTime(std::int64_t millis) const override;
    DateTime timeToUTCDateTime(Time time) const override;
    Time localDateTimeToTime(DateTime local) const override;
    std::int64_t localDateTimeToMillis(DateTime local) const override;
    std::int64_t utcDateTimeToMillis(DateTime& utc) const override;
    Time utcDateTimeToTime(DateTime& utc) const override;
    std::int64_t getTimeZoneOffset() const override;
    std::int64_t getUTCOffsetAt(Time utc) const override;
    Time utcToLocalTime(Time utc) const override;
    Time localToUTCTime(Time local) const override;
    String formatDate(Time time) const override;
    String formatTime(Time time) const override;
    String formatDateTime(Time time) const override;

private:
    DateTime timeToDateTime(Time time, bool local) const;
    DateTime millisToDateTime(std::int64_t millis, bool local) const;

    // Null where Windows has none.
    decltype(&::GetTimeZoneInformationForYear) getTimeZoneInformationForYear_ = nullptr;
    decltype(&::TzSpecificLocalTimeToSystemTime) tzSpecificLocalTimeToSystemTime_ = nullptr;
    decltype(&::SystemTimeToTzSpecificLocalTime) systemTimeToTzSpecificLocalTime_ = nullptr;
};

} // namespace tavo::win32
