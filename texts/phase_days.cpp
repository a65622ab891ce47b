// SPDX-License-Identifier: MIT
// The days of the principal phases between two dates.
#include "phase_days.h"

#include "phase_text.h"
#include "qt_dates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

const QString kNewMoonName = QStringLiteral("Luna nueva");
const QString kFirstQuarterName = QStringLiteral("Cuarto creciente");
const QString kFullMoonName = QStringLiteral("Luna llena");
const QString kLastQuarterName = QStringLiteral("Cuarto Menguante");

// Lunation 953 holds the mean new moon of 6 January 2000 at this Julian Ephemeris Day.
constexpr MoonPhase::Lunation kLunation2000 = 953;
constexpr double kMeanNewMoon2000 = 2451550.09765;
constexpr double kMeanQuarter = 29.530589 / 4.0; // days from one principal phase to the next

// The dates a phase day can have: those an OaDate can hold.
const QDate kFirstOaDay(100, 1, 1);
const QDate kLastOaDay(9999, 12, 31);

// Principal phases counted in quarters from the new moon of lunation 953:
// quarter = 4 * (lunation - 953) + phase code.
using Quarter = std::int64_t;

enum class Place
{
    Before, // its day is earlier than the range, or its instant precedes the OaDate range
    Inside,
    After, // its day is later than the range, or its instant is past the supported days
};

struct Located
{
    Place place;
    PhaseDay phaseDay;
};

Located Locate(Quarter quarter, QDate first, QDate last)
{
    const Quarter lunationOffset = quarter >= 0 ? quarter / 4 : (quarter - 3) / 4;
    const auto lunation = static_cast<MoonPhase::Lunation>(kLunation2000 + lunationOffset);
    const auto phase = static_cast<MoonPhase::PhaseCode>(quarter - 4 * lunationOffset);
    const MoonPhase::JulianDay instant = MoonPhase::PhaseInstant(lunation, phase);
    const Place outside = instant < kMeanNewMoon2000 ? Place::Before : Place::After;
    if (!MoonPhase::IsValidJulian(instant))
        return {outside, {}};
    PhaseDay phaseDay{QDate(), phase, 0.0, lunation, PhaseEvent::None};
    try
    {
        // The first valid Julian Days lie just before 1 January 100, where the
        // conversion fails: no day there.
        phaseDay.instant = MoonPhase::JulianToDate(instant);
        phaseDay.day = DateOf(phaseDay.instant);
    }
    catch (const MoonPhase::EngineError &)
    {
        return {outside, {}};
    }
    if (phaseDay.day < first)
        return {Place::Before, phaseDay};
    if (phaseDay.day > last)
        return {Place::After, phaseDay};
    phaseDay.event = PhaseEventOf(lunation, phase, instant);
    return {Place::Inside, phaseDay};
}

// The principal phase just before 00:00 of `day` by the mean month, give or take a
// quarter (the true phases stray from the mean by under a day near the present and by
// about two days at the year 9999); PhaseDaysBetween steps on from there.
Quarter EstimatedQuarter(QDate day)
{
    const double quarters =
        (MoonPhase::DateToJulian(OaDateOf(day)) - kMeanNewMoon2000) / kMeanQuarter;
    return static_cast<Quarter>(std::floor(quarters));
}

} // namespace

std::vector<PhaseDay> PhaseDaysBetween(QDate first, QDate last)
{
    std::vector<PhaseDay> days;
    if (!first.isValid() || !last.isValid())
        return days;
    first = std::max(first, kFirstOaDay);
    last = std::min(last, kLastOaDay);
    if (first > last)
        return days;

    // Back from the estimate to the first phase before the range, then forward to the
    // first one after it; the instants grow with the quarter, and so do their days.
    Quarter quarter = EstimatedQuarter(first);
    for (int step = 0; step < 16 && Locate(quarter, first, last).place != Place::Before; ++step)
        --quarter;
    const Quarter end = EstimatedQuarter(last) + 16;
    for (++quarter; quarter <= end; ++quarter)
    {
        const Located located = Locate(quarter, first, last);
        if (located.place == Place::After)
            break;
        if (located.place == Place::Inside)
            days.push_back(located.phaseDay);
    }
    return days;
}

QString PhaseName(MoonPhase::PhaseCode phase)
{
    switch (phase)
    {
    case 0:
        return kNewMoonName;
    case 1:
        return kFirstQuarterName;
    case 2:
        return kFullMoonName;
    case 3:
        return kLastQuarterName;
    default:
        return QString();
    }
}

QString PhaseDayName(const PhaseDay &phaseDay)
{
    const QString eventName = PhaseEventName(phaseDay.event);
    return eventName.isEmpty() ? PhaseName(phaseDay.phase) : eventName;
}

QString PhaseDayText(const PhaseDay &phaseDay, const QLocale &locale)
{
    return PhaseDayName(phaseDay) + QStringLiteral(" ") + DateText(phaseDay.instant, locale);
}
