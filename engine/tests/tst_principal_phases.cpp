// SPDX-License-Identifier: MIT
// The principal phases between two instants.
#include "engine_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace MoonPhase;

namespace {

// The phase after (lunation, code): the next code, or the new moon of the next lunation.
PrincipalPhase Following(const PrincipalPhase &phase)
{
    const bool nextLunation = phase.phase == 3;
    const Lunation lunation = nextLunation ? phase.lunation + 1 : phase.lunation;
    const auto code = static_cast<PhaseCode>(nextLunation ? 0 : phase.phase + 1);
    return {lunation, code, PhaseInstant(lunation, code)};
}

// Both ends are inclusive, to the last bit: a range that opens and closes on two phase
// instants holds both, one a step inside them holds neither.
TEST(PrincipalPhases, EndsInclusive)
{
    const JulianDay newMoon = PhaseInstant(953, 0);     // 6 January 2000
    const JulianDay lastQuarter = PhaseInstant(953, 3); // 28 January 2000
    const std::vector<PrincipalPhase> all = PhasesBetween(newMoon, lastQuarter);
    ASSERT_EQ(all.size(), 4u);
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(all[i].lunation, 953);
        EXPECT_EQ(all[i].phase, static_cast<PhaseCode>(i));
        EXPECT_EQ(all[i].instant, PhaseInstant(953, static_cast<PhaseCode>(i)));
    }
    const std::vector<PrincipalPhase> inner =
        PhasesBetween(std::nextafter(newMoon, 1e7), std::nextafter(lastQuarter, 0.0));
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner.front().phase, 1);
    EXPECT_EQ(inner.back().phase, 2);
}

// Over stretches near both ends of the supported days, near the epoch and across the
// calendar reform: no phase is skipped or repeated, each is PhaseInstant's own, and the
// first and last lie inside the range with their neighbours outside it.
TEST(PrincipalPhases, EveryPhaseOnce)
{
    struct Stretch
    {
        JulianDay first, last;
    };
    for (const Stretch stretch : {Stretch{1757593.5, 1758700.0}, Stretch{2299000.0, 2300100.0},
                                  Stretch{2451000.0, 2452500.0}, Stretch{5372300.0, 5373500.0}})
    {
        const std::vector<PrincipalPhase> phases = PhasesBetween(stretch.first, stretch.last);
        ASSERT_GT(phases.size(), 30u);
        for (std::size_t i = 0; i + 1 < phases.size(); ++i)
        {
            const PrincipalPhase next = Following(phases[i]);
            EXPECT_EQ(phases[i + 1].lunation, next.lunation);
            EXPECT_EQ(phases[i + 1].phase, next.phase);
            EXPECT_EQ(phases[i + 1].instant, next.instant);
        }
        EXPECT_GE(phases.front().instant, std::max(stretch.first, kLowestJulian));
        EXPECT_LE(phases.back().instant, std::min(stretch.last, kHighestJulian));
        EXPECT_GT(Following(phases.back()).instant, std::min(stretch.last, kHighestJulian));
        const PrincipalPhase &first = phases.front();
        const Lunation before = first.phase == 0 ? first.lunation - 1 : first.lunation;
        const auto code = static_cast<PhaseCode>(first.phase == 0 ? 3 : first.phase - 1);
        EXPECT_LT(PhaseInstant(before, code), std::max(stretch.first, kLowestJulian));
    }
}

// Only valid Julian Days come out; an empty or NaN range gives nothing, and no bound throws.
TEST(PrincipalPhases, EdgesAndBadBounds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    EXPECT_TRUE(PhasesBetween(2451560.0, 2451550.0).empty());
    EXPECT_TRUE(PhasesBetween(nan, 2451560.0).empty());
    EXPECT_TRUE(PhasesBetween(2451550.0, nan).empty());
    EXPECT_TRUE(PhasesBetween(-huge, 1757000.0).empty());
    EXPECT_TRUE(PhasesBetween(5374000.0, huge).empty());
    const std::vector<PrincipalPhase> everything = PhasesBetween(-huge, huge);
    ASSERT_FALSE(everything.empty());
    EXPECT_TRUE(IsValidJulian(everything.front().instant));
    EXPECT_TRUE(IsValidJulian(everything.back().instant));
    EXPECT_FALSE(IsValidJulian(Following(everything.back()).instant));
    // About 12.37 lunations a year, four phases each, over 9 900 years.
    EXPECT_NEAR(static_cast<double>(everything.size()), 9900 * 12.3683 * 4, 8.0);
}

} // namespace
