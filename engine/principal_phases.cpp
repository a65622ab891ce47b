// SPDX-License-Identifier: MIT
// The principal phases between two instants, found by stepping phase by phase from the
// mean month's estimate.
#include "engine_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace MoonPhase {

namespace {

constexpr double kMeanQuarter = kSynodicMonth / 4.0; // days from one principal phase to the next

// The true phases stray from the mean ones by under a day near the present and by about
// two days at the year 9999, less than a quarter: one step back from the estimate is
// always enough. The bound only ends the loops for certain.
constexpr int kStepBound = 16;

// Principal phases counted in quarters from the new moon of the epoch's lunation:
// quarter = 4 * (lunation - kPhaseEpochLunation) + phase code.
using Quarter = std::int64_t;

// The principal phase just before `instant` by the mean month, give or take a quarter.
Quarter EstimatedQuarter(JulianDay instant)
{
    return static_cast<Quarter>(std::floor((instant - kPhaseEpochNewMoon) / kMeanQuarter));
}

PrincipalPhase PhaseOfQuarter(Quarter quarter)
{
    const Quarter lunationOffset = quarter >= 0 ? quarter / 4 : (quarter - 3) / 4;
    const auto lunation = static_cast<Lunation>(kPhaseEpochLunation + lunationOffset);
    const auto phase = static_cast<PhaseCode>(quarter - 4 * lunationOffset);
    return {lunation, phase, PhaseInstant(lunation, phase)};
}

} // namespace

std::vector<PrincipalPhase> PhasesBetween(JulianDay first, JulianDay last)
{
    std::vector<PrincipalPhase> phases;
    first = std::max(first, kLowestJulian);
    last = std::min(last, kHighestJulian);
    if (!(first <= last)) // also for a NaN
        return phases;

    // Back from the estimate to the last phase before the range, then forward to the
    // first one after it; the instants grow with the quarter.
    Quarter quarter = EstimatedQuarter(first);
    for (int step = 0; step < kStepBound && PhaseOfQuarter(quarter).instant >= first; ++step)
        --quarter;
    const Quarter end = EstimatedQuarter(last) + kStepBound;
    for (++quarter; quarter <= end; ++quarter)
    {
        const PrincipalPhase phase = PhaseOfQuarter(quarter);
        if (phase.instant > last)
            break;
        if (phase.instant >= first)
            phases.push_back(phase);
    }
    return phases;
}

} // namespace MoonPhase
