// SPDX-License-Identifier: MIT
// Neighbouring new and full moons and the quarter name.
#include "engine_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace MoonPhase;

namespace {

// Text of an OaDate to the second, for readable comparisons.
std::string Text(OaDate d)
{
    const DateParts p = SplitOaDate(d);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02u:%02u:%02u", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
    return buffer;
}

// July 2009 neighbours, to the second (the minute figures usually quoted for them are cut
// off, not rounded); the seconds round the instant to the nearest second.
TEST(NeighbourPhases, July2009)
{
    EXPECT_EQ(Text(LastNewMoon(40000.0)), "2009-06-22 19:36:06");
    EXPECT_EQ(Text(NextNewMoon(40000.0)), "2009-07-22 02:35:37");
    EXPECT_EQ(Text(LastFullMoon(40000.0)), "2009-06-07 18:12:55");
    EXPECT_EQ(Text(NextFullMoon(40000.0)), "2009-07-07 09:22:33");
    EXPECT_EQ(QuarterName(40000.0), "Cuarto creciente");

    EXPECT_EQ(Text(LastFullMoon(40001.5)), "2009-07-07 09:22:33");
    EXPECT_EQ(Text(NextFullMoon(40001.5)), "2009-08-06 00:55:52");
    EXPECT_EQ(QuarterName(40001.5), "Cuarto Menguante");
}

TEST(NeighbourPhases, AtAPhaseInstant)
{
    for (const Lunation n : {-20000, 0, 1070, 90000})
    {
        const OaDate fullMoon = JulianToDate(PhaseInstant(n, 2));
        EXPECT_EQ(LastFullMoon(fullMoon), JulianToDate(PhaseInstant(n - 1, 2))) << n;
        EXPECT_EQ(NextFullMoon(fullMoon), JulianToDate(PhaseInstant(n + 1, 2))) << n;
        EXPECT_EQ(QuarterName(fullMoon), "Cuarto Menguante") << n;
        EXPECT_EQ(QuarterName(AddDays(fullMoon, -1.0 / 86400)), "Cuarto creciente") << n;

        const OaDate newMoon = JulianToDate(PhaseInstant(n, 0));
        EXPECT_EQ(LastNewMoon(newMoon), newMoon) << n;
        EXPECT_EQ(NextNewMoon(newMoon), JulianToDate(PhaseInstant(n + 1, 0))) << n;
        EXPECT_EQ(QuarterName(newMoon), "Cuarto creciente") << n;

        // Less than half a second before the new moon both give that new moon.
        const OaDate justBefore = AddDays(newMoon, -0.000005);
        EXPECT_EQ(LastNewMoon(justBefore), newMoon) << n;
        EXPECT_EQ(NextNewMoon(justBefore), newMoon) << n;
    }
}

// Before 30 December 1899 a later moment of the same day has a smaller number; the
// functions compare moments, so a full moon earlier that day is the last one, not the
// next one.
TEST(NeighbourPhases, SameDayInTheNegativeDateForm)
{
    const OaDate fullMoon = JulianToDate(PhaseInstant(-1000, 2)); // a day in the 1840s
    ASSERT_LT(fullMoon, -1.0);
    const double day = std::trunc(fullMoon);
    const double time = day - fullMoon;
    ASSERT_GT(time, 0.0);
    ASSERT_LT(time, 0.999);
    const OaDate laterThatDay = day - (time + (1.0 - time) / 2); // numerically smaller
    ASSERT_LT(laterThatDay, fullMoon);

    EXPECT_EQ(LastFullMoon(laterThatDay), fullMoon);
    EXPECT_EQ(NextFullMoon(laterThatDay), JulianToDate(PhaseInstant(-999, 2)));
    EXPECT_EQ(QuarterName(laterThatDay), "Cuarto Menguante");

    const OaDate newMoon = JulianToDate(PhaseInstant(-1000, 0));
    const double newDay = std::trunc(newMoon);
    const OaDate earlierThatDay = newDay - (newDay - newMoon) / 2; // numerically larger
    EXPECT_EQ(NextNewMoon(earlierThatDay), newMoon);
    EXPECT_EQ(LastNewMoon(earlierThatDay), JulianToDate(PhaseInstant(-1001, 0)));
}

TEST(QuarterName, UnsupportedDatesGiveEmptyText)
{
    EXPECT_EQ(QuarterName(MakeOaDate(1582, 10, 10)), "");
    EXPECT_EQ(QuarterName(MakeOaDate(100, 1, 1)), "");
    EXPECT_EQ(QuarterName(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(QuarterName(2958465.999995), "");
    EXPECT_NE(QuarterName(MakeOaDate(1582, 10, 15)), "");
    EXPECT_NE(QuarterName(2958465.99999), "");
}

TEST(NeighbourPhases, EndsOfTheRangeGiveTheZeroDate)
{
    // No full or new moon after 9999-12-31 23:59:59 is representable.
    EXPECT_EQ(NextNewMoon(2958465.5), 0.0);
    EXPECT_EQ(NextFullMoon(2958465.5), 0.0);
    EXPECT_NE(LastNewMoon(2958465.5), 0.0);
    // 1 January 100 lies in a lunation whose new moon is before the range.
    EXPECT_EQ(LastNewMoon(MakeOaDate(100, 1, 1)), 0.0);
    EXPECT_THROW(NextNewMoon(std::numeric_limits<double>::quiet_NaN()), OverflowError);
}

} // namespace
