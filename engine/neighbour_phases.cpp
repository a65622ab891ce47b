// SPDX-License-Identifier: MIT
// The new and full moons around a moment, and whether the Moon waxes or wanes.
#include "engine_internal.h"

#include <array>

namespace MoonPhase {

namespace {

// Compared as moments: within one negative day numeric order runs against time order.
bool Later(OaDate a, OaDate b)
{
    return DayCount(a) > DayCount(b);
}

OaDate PhaseDate(Lunation lunation, PhaseCode phase)
{
    return JulianToDate(PhaseInstant(lunation, phase));
}

} // namespace

OaDate LastNewMoon(OaDate d)
{
    return PhaseDate(LunationOf(d), 0);
}

OaDate NextNewMoon(OaDate d)
{
    const OaDate candidate = PhaseDate(LunationOf(d), 0);
    if (Later(candidate, d))
        return candidate;
    return PhaseDate(CheckedAdd(LunationOf(d), 1), 0);
}

OaDate LastFullMoon(OaDate d)
{
    const OaDate candidate = PhaseDate(LunationOf(d), 2);
    if (Later(d, candidate))
        return candidate;
    return PhaseDate(CheckedSub(LunationOf(d), 1), 2);
}

OaDate NextFullMoon(OaDate d)
{
    const OaDate candidate = PhaseDate(LunationOf(d), 2);
    if (Later(candidate, d))
        return candidate;
    return PhaseDate(CheckedAdd(LunationOf(d), 1), 2);
}

std::string QuarterName(OaDate d)
{
    if (!IsValidDate(d))
        return {};
    // Indexed by phase code; the first quarter is computed but takes no part.
    std::array<OaDate, 4> phases{};
    for (PhaseCode p = 1; p <= 3; ++p)
        phases[static_cast<std::size_t>(p)] = PhaseDate(LunationOf(d), p);
    if (!Later(phases[3], d))
        return "Cuarto Menguante";
    if (!Later(phases[2], d))
        return "Cuarto Menguante";
    return "Cuarto creciente";
}

} // namespace MoonPhase
