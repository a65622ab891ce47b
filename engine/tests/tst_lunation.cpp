// SPDX-License-Identifier: MIT
// The lunation search, the age-derived quantities and the event pump.
#include "engine_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace MoonPhase;

namespace {

constexpr double kTolerance = 0.00001158 / 2; // the search's half second, days

// The pump is module state: every test leaves it uninstalled.
class Lunations : public ::testing::Test
{
protected:
    void TearDown() override { SetEventPump({}); }
};

TEST_F(Lunations, KnownLunations)
{
    EXPECT_EQ(LunationOf(8388.52), 0); // 18 December 1922 12:28, after lunation 0 began
    EXPECT_EQ(LunationOf(8388.5), -1); // 12:00, before it
    EXPECT_EQ(LunationOf(0.0), -285);
    EXPECT_EQ(LunationOf(40000.0), 1070); // 6 July 2009
    EXPECT_EQ(LunationOf(36531.0), 952);  // 6 January 2000 00:00, before the new moon at 18:14
    EXPECT_EQ(LunationOf(36532.0), 953);
}

// A ≤ T < B for moments over the whole supported range, across the 1582 switch and in the
// negative-date form, with the age in a plausible lunation.
TEST_F(Lunations, SearchInvariantOverTheRange)
{
    constexpr double kFirst = -657418.0 - 0.18; // just after the earliest supported moment
    constexpr double kLast = 2958465.99999;
    constexpr int kSteps = 40000;
    for (int i = 0; i <= kSteps; ++i)
    {
        // The stride's fraction of a day walks through the times of day.
        const double dayCount = DayCount(kFirst) + (kLast - DayCount(kFirst)) * i / kSteps;
        const OaDate d = FromDayCount(dayCount);
        if (!IsValidDate(d))
            continue;
        const Lunation n = LunationOf(d);
        const JulianDay target = DateToJulian(d) + kTolerance;
        ASSERT_LE(PhaseInstant(n, 0), target) << "date " << d;
        ASSERT_LT(target, PhaseInstant(n + 1, 0)) << "date " << d;
        ASSERT_GE(n, -22546) << "date " << d;
        ASSERT_LE(n, 99898) << "date " << d;
        const double age = MoonAge(d);
        ASSERT_GE(age, -kTolerance) << "date " << d;
        ASSERT_LT(age, 29.9) << "date " << d;
    }
}

TEST_F(Lunations, NewMoonBoundary)
{
    for (const Lunation n : {-22000, -1, 0, 953, 1070, 99000})
    {
        const OaDate newMoon = JulianToDate(PhaseInstant(n, 0));
        EXPECT_EQ(LunationOf(newMoon), n) << "at the new moon of " << n;
        EXPECT_NEAR(MoonAge(newMoon), 0.0, 1e-9) << n;

        // Within half a second before it: already this lunation, with a negative age.
        const OaDate justBefore = AddDays(newMoon, -0.000005);
        EXPECT_EQ(LunationOf(justBefore), n) << n;
        EXPECT_LT(MoonAge(justBefore), 0.0) << n;
        EXPECT_GE(MoonAge(justBefore), -kTolerance) << n;

        // 0.0000059 days or more before it: the previous lunation, about a month old.
        const OaDate before = AddDays(newMoon, -0.0000059);
        EXPECT_EQ(LunationOf(before), n - 1) << n;
        EXPECT_GT(MoonAge(before), 29.0) << n;
    }
}

TEST_F(Lunations, AngleAndIllumination)
{
    const OaDate newMoon = JulianToDate(PhaseInstant(1070, 0));
    EXPECT_EQ(PhaseAngle(newMoon), 0.0f);
    EXPECT_EQ(Illumination(newMoon), 0.0f);

    const OaDate halfMonth = AddDays(newMoon, 14.7652945);
    EXPECT_FLOAT_EQ(PhaseAngle(halfMonth), 180.0f);
    EXPECT_FLOAT_EQ(Illumination(halfMonth), 100.0f);

    // In a lunation longer than the mean month the last minutes exceed 360 degrees.
    Lunation n = 1070;
    while (PhaseInstant(n + 1, 0) - PhaseInstant(n, 0) < 29.7)
        ++n;
    const OaDate lateInLunation = JulianToDate(PhaseInstant(n + 1, 0) - 0.001);
    EXPECT_GT(PhaseAngle(lateInLunation), 360.0f);
    EXPECT_LT(PhaseAngle(lateInLunation), 363.8f);
    EXPECT_GT(Illumination(lateInLunation), 0.0f);
}

TEST_F(Lunations, BeforeTheReformTheSearchStillFindsTheLunation)
{
    // The estimate works on the raw number and is ten days early here.
    const OaDate oct1582 = MakeOaDate(1582, 10, 4, 12);
    const Lunation n = LunationOf(oct1582);
    EXPECT_LE(PhaseInstant(n, 0), DateToJulian(oct1582));
    EXPECT_GT(PhaseInstant(n + 1, 0), DateToJulian(oct1582));
}

TEST_F(Lunations, FailuresReachTheCaller)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(LunationOf(kNaN), OverflowError);
    EXPECT_THROW(LunationOf(1e12), OverflowError);  // estimate does not fit 32 bits
    EXPECT_THROW(LunationOf(1.5e9), OverflowError); // angles too large to reduce
    EXPECT_THROW(PhaseAngle(std::numeric_limits<double>::infinity()), OverflowError);
    EXPECT_THROW(Illumination(-1e12), OverflowError);
}

TEST_F(Lunations, PumpRunsOncePerPass)
{
    int calls = 0;
    SetEventPump([&calls] { ++calls; });
    LunationOf(40000.0);
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 3);
    const int before = calls;
    SetEventPump({});
    LunationOf(40000.0);
    EXPECT_EQ(calls, before) << "an empty hook uninstalls the pump";
}

// Exactly one call per pass: the estimate is right at once for 6 July 2009, and one
// lunation off at the start of lunation 0 and at OaDate 0.
TEST_F(Lunations, PumpCallsCountThePasses)
{
    const struct
    {
        OaDate date;
        int passes;
    } cases[] = {{40000.0, 1}, {8388.5, 2}, {0.0, 2}};
    for (const auto &c : cases)
    {
        int calls = 0;
        SetEventPump([&calls] { ++calls; });
        LunationOf(c.date);
        EXPECT_EQ(calls, c.passes) << "date " << c.date;
    }
}

// A moment whose Julian Day plus the tolerance is a new moon's instant to the last bit
// belongs to that new moon's lunation, and the search ends. A pump that stops after a
// few passes turns a search that would never end into a failure.
TEST_F(Lunations, MomentExactlyAtANewMoonsInstant)
{
    int found = 0;
    for (Lunation n = -22000; n <= 99000 && found < 5; n += 7)
    {
        const JulianDay instant = PhaseInstant(n, 0);
        const JulianDay j = instant - kTolerance;
        if (j + kTolerance != instant)
            continue;
        const OaDate d = JulianToDate(j);
        if (DateToJulian(d) != j)
            continue;
        ++found;
        int passes = 0;
        SetEventPump([&passes] {
            if (++passes > 10)
                throw std::runtime_error("the search does not end");
        });
        EXPECT_EQ(LunationOf(d), n) << "lunation " << n << ", date " << d;
        SetEventPump({});
    }
    EXPECT_EQ(found, 5) << "exact ties to test";
}

// A handler run by the pump may call the engine again; the outer search must not notice.
TEST_F(Lunations, NestedEngineCallsDoNotDisturbTheSearch)
{
    const std::vector<OaDate> dates{-400000.3, -115869.5, 0.25,     8388.52,
                                    40000.0,   40001.5,   2900000.7};
    std::vector<double> ages;
    std::vector<std::string> names;
    for (const OaDate d : dates)
    {
        ages.push_back(MoonAge(d));
        names.push_back(QuarterName(d));
    }

    int depth = 0;
    int nested = 0;
    SetEventPump([&] {
        if (depth > 0)
            return;
        ++depth;
        ++nested;
        // Rewrites the working set and runs searches of its own, far from the outer date.
        PhaseInstant(-20000, 3);
        MoonAge(1234567.89);
        QuarterName(-600000.5);
        --depth;
    });
    for (std::size_t i = 0; i < dates.size(); ++i)
    {
        EXPECT_EQ(MoonAge(dates[i]), ages[i]) << dates[i];
        EXPECT_EQ(QuarterName(dates[i]), names[i]) << dates[i];
    }
    EXPECT_GT(nested, 0);
}

TEST_F(Lunations, PumpMayReplaceItselfWhileRunning)
{
    int second = 0;
    SetEventPump([&second] { SetEventPump([&second] { ++second; }); });
    const double age = MoonAge(40000.0);
    EXPECT_EQ(MoonAge(40000.0), age);
    EXPECT_GT(second, 0);
    SetEventPump({});
    EXPECT_EQ(MoonAge(40000.0), age);
}

} // namespace
