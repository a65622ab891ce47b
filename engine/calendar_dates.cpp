// SPDX-License-Identifier: MIT
// Conversions between OaDate values and Julian Days, the supported range, and the civil
// calendar parts of an OaDate.
#include "engine_internal.h"

#include <chrono>
#include <cmath>
#include <string>

namespace MoonPhase {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr sys_days kOaEpoch = std::chrono::year{1899} / std::chrono::December / 30;

constexpr double DaysSinceEpoch(std::chrono::year_month_day ymd)
{
    return static_cast<double>((sys_days{ymd} - kOaEpoch).count());
}

static_assert(DaysSinceEpoch(std::chrono::year{1582} / std::chrono::October / 15) == kReformDate);
static_assert(DaysSinceEpoch(std::chrono::year{1582} / std::chrono::October / 4) ==
              kSkippedDaysAfter);
static_assert(DaysSinceEpoch(std::chrono::year{1582} / std::chrono::October / 14) ==
              kSkippedDaysUpTo);
static_assert(kEpochWholeDay + 0.5 == kEpochJulian);
static_assert(DaysSinceEpoch(std::chrono::year{100} / std::chrono::January / 1) ==
              kOaDateLowerBound + 1.0);
static_assert(DaysSinceEpoch(std::chrono::year{9999} / std::chrono::December / 31) ==
              kOaDateUpperBound - 1.0);

constexpr double kReformJulian = 2299160.5;         // 15 October 1582 00:00
constexpr double kEarliestDate = -657418.176956019; // exclusive; 17 January 100 04:14:49
constexpr double kLatestDate = 2958465.99999;       // inclusive
constexpr double kSecondsPerDay = 86400.0;

// The whole day of an OaDate and the time of day as a non-negative fraction; both exact.
struct DayAndTime
{
    double day;
    double time;
};

DayAndTime Split(OaDate d)
{
    if (d < 0.0)
    {
        const double day = std::trunc(d);
        return {day, day - d};
    }
    const double day = std::floor(d);
    return {day, d - day};
}

// Joins a whole day and a time fraction in the date's form.
double Join(double day, double time)
{
    return day < 0.0 ? day - time : day + time;
}

} // namespace

OaDate ToOaDate(double x)
{
    if (!(x > kOaDateLowerBound && x < kOaDateUpperBound))
        throw OverflowError("overflow: " + std::to_string(x) + " is outside the date range");
    return x;
}

double DayCount(OaDate d)
{
    if (d >= 0.0)
        return d;
    const double day = std::trunc(d);
    return day - (d - day);
}

OaDate FromDayCount(double dayCount)
{
    double value = dayCount;
    if (dayCount < 0.0)
    {
        const double day = std::floor(dayCount);
        if (day != dayCount)
            value = day - (dayCount - day);
    }
    return ToOaDate(value);
}

JulianDay DateToJulian(OaDate d)
{
    JulianDay result = 0.0;
    if (d >= 0.0)
    {
        result = d + kEpochJulian;
    }
    else
    {
        const double day = std::trunc(d);
        const double f = d - day; // zero or negative: minus the time of day
        // Days up to 14 October 1582 are Julian-calendar days: 10 more days to the epoch.
        const double wholeDays =
            day < kReformDate ? day + (kEpochWholeDay + kReformShiftDays) : day + kEpochWholeDay;
        result = wholeDays + 0.5 - f;
    }
    if (!std::isfinite(result))
        throw FloatingPointError("floating-point fault: date " + std::to_string(d) +
                                 " has no Julian Day");
    return result;
}

OaDate JulianToDate(JulianDay j)
{
    if (!IsValidJulian(j))
        return 0.0;
    // Before the reform the 10-day shift goes back out.
    const double dayCount =
        j >= kReformJulian ? j - kEpochJulian : j - (kEpochJulian + kReformShiftDays);
    return FromDayCount(dayCount);
}

bool IsValidJulian(JulianDay j)
{
    return j >= kLowestJulian && j <= kHighestJulian;
}

bool IsValidDate(OaDate d)
{
    // Compared as moments: on 17 January 100 numeric order runs against time order.
    if (!(DayCount(d) > DayCount(kEarliestDate)))
        return false;
    if (!(d <= kLatestDate))
        return false;
    // 5 to 14 October 1582 share their Julian Days with 15 to 24 October.
    return !(d > kSkippedDaysAfter && d <= kSkippedDaysUpTo);
}

DateParts SplitOaDate(OaDate d)
{
    DayAndTime parts = Split(ToOaDate(d));
    double seconds = std::round(parts.time * kSecondsPerDay);
    if (seconds >= kSecondsPerDay)
    {
        seconds -= kSecondsPerDay;
        parts.day += 1.0;
    }
    const sys_days date = kOaEpoch + days{static_cast<int>(parts.day)};
    const year_month_day ymd{date};
    const auto secondOfDay = static_cast<unsigned>(seconds);
    return DateParts{static_cast<std::int32_t>(ymd.year()),
                     unsigned{ymd.month()},
                     unsigned{ymd.day()},
                     secondOfDay / 3600U,
                     secondOfDay / 60U % 60U,
                     secondOfDay % 60U,
                     std::chrono::weekday{date}.iso_encoding()};
}

OaDate MakeOaDate(std::int32_t year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                  double second)
{
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                             std::chrono::day{day}};
    if (year < 100 || year > 9999 || !ymd.ok() || hour > 23 || minute > 59 ||
        !(second >= 0.0 && second < 60.0))
        throw OverflowError("overflow: " + std::to_string(year) + "-" + std::to_string(month) +
                            "-" + std::to_string(day) + " " + std::to_string(hour) + ":" +
                            std::to_string(minute) + " is not a date in the range");
    const double time = (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
    return ToOaDate(Join(DaysSinceEpoch(ymd), time));
}

OaDate AddDays(OaDate d, double daysToAdd)
{
    const OaDate date = ToOaDate(d);
    if (daysToAdd == std::trunc(daysToAdd))
    {
        // Whole days keep the time of day exactly.
        const DayAndTime parts = Split(date);
        return ToOaDate(Join(parts.day + daysToAdd, parts.time));
    }
    return FromDayCount(DayCount(date) + daysToAdd);
}

} // namespace MoonPhase
