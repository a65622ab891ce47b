// SPDX-License-Identifier: MIT
// The lunation search and the quantities derived from the Moon's age.
#include "engine_internal.h"

#include <cmath>
#include <memory>
#include <utility>

namespace MoonPhase {

namespace {

constexpr OaDate kLunationZeroStart = 8388.51399305556; // 18 December 1922 12:20:09
constexpr double kSearchTolerance = 0.00001158 / 2;     // half a second, days
constexpr double kFullCircleRad = 6.28318530718;

// Shared so that a hook which replaces itself while running stays alive until it returns.
std::shared_ptr<const std::function<void()>> g_pump;

// Lets pending user-interface events run through the installed hook, if any.
void RunEventPump()
{
    if (!g_pump)
        return;
    const auto pump = g_pump;
    (*pump)();
}

} // namespace

void SetEventPump(std::function<void()> pump)
{
    if (pump)
        g_pump = std::make_shared<const std::function<void()>>(std::move(pump));
    else
        g_pump.reset();
}

Lunation LunationOf(OaDate d)
{
    // The estimate works on the raw date number; the search absorbs the difference.
    const std::int32_t elapsed = RoundToInt32(d - kLunationZeroStart);
    Lunation n = RoundToInt32(elapsed / kSynodicMonth);
    const JulianDay target = DateToJulian(d) + kSearchTolerance;
    for (;;)
    {
        RunEventPump();
        const JulianDay a = PhaseInstant(n, 0);
        const JulianDay b = PhaseInstant(CheckedAdd(n, 1), 0);
        if (a > target)
            n = CheckedSub(n, 1);
        else if (b <= target)
            n = CheckedAdd(n, 1);
        else
            return n;
    }
}

double MoonAge(OaDate d)
{
    const Lunation lunation = LunationOf(d);
    return DateToJulian(d) - PhaseInstant(lunation, 0);
}

float PhaseAngle(OaDate d)
{
    return ToSingle(MoonAge(d) * 360.0 / kSynodicMonth, "the phase angle");
}

float Illumination(OaDate d)
{
    const double angle = MoonAge(d) * kFullCircleRad / kSynodicMonth;
    return ToSingle((1.0 - std::cos(angle)) / 2.0 * 100.0, "the illumination");
}

} // namespace MoonPhase
