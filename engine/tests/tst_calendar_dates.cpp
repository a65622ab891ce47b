// SPDX-License-Identifier: MIT
// Date conversions, the supported range, calendar parts and the checked conversions.
#include "engine_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace MoonPhase;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Conversion
{
    double in;
    double out;
};

TEST(DateToJulian, KnownValues)
{
    const Conversion cases[] = {
        {0.0, 2415018.5},       {-0.25, 2415018.75},    {0.25, 2415018.75},
        {-1.25, 2415017.75},    {-115858.0, 2299160.5}, {-115859.0, 2299169.5},
        {-115869.0, 2299159.5}, {-657434.0, 1757594.5}, {2958465.99999, 5373484.49999},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(DateToJulian(c.in), c.out, 1e-9) << "date " << c.in;
}

TEST(DateToJulian, NonFiniteIsAFloatingPointFault)
{
    EXPECT_THROW(DateToJulian(kNaN), FloatingPointError);
    EXPECT_THROW(DateToJulian(kInf), FloatingPointError);
    EXPECT_THROW(DateToJulian(-kInf), FloatingPointError);
}

TEST(JulianToDate, KnownValues)
{
    const Conversion cases[] = {
        {2415019.75, 1.25},
        {2415018.75, 0.25},
        {2415017.75, -1.25},
        {2299160.5, -115858.0},
        {2299159.75, -115869.25},
        {1757594.5, -657434.0},
        {1757593.5, 0.0},
        {5373484.5, 0.0},
        {5373484.49998843, 2958465.99998843},
        {5373484.49999, 0.0},
        {kNaN, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(JulianToDate(c.in), c.out, 1e-9) << "julian day " << c.in;
}

TEST(JulianToDate, ValidJulianDaysBeforeYear100Overflow)
{
    EXPECT_THROW(JulianToDate(1757593.50001), OverflowError);
    EXPECT_THROW(JulianToDate(1757594.49), OverflowError);
}

TEST(IsValidJulian, Bounds)
{
    EXPECT_TRUE(IsValidJulian(1757593.50001));
    EXPECT_TRUE(IsValidJulian(5373484.49998843));
    EXPECT_FALSE(IsValidJulian(1757593.5));
    EXPECT_FALSE(IsValidJulian(5373484.4999885));
    EXPECT_FALSE(IsValidJulian(kNaN));
    EXPECT_FALSE(IsValidJulian(kInf));
}

TEST(IsValidDate, Cases)
{
    struct Case
    {
        double date;
        bool valid;
        const char *what;
    };
    const Case cases[] = {
        {-115869.5, true, "4 October 1582 12:00"},
        {-115869.0, true, "4 October 1582 00:00"},
        {-115858.0, true, "15 October 1582"},
        {-115868.0, false, "5 October 1582"},
        {-115859.5, false, "14 October 1582 12:00"},
        {-115859.99999, false, "14 October 1582 23:59:59"},
        {2958465.99999, true, "latest supported moment"},
        {2958465.999995, false, "just after it"},
        {-657417.0, true, "18 January 100"},
        {-657419.5, false, "16 January 100 12:00"},
        {-657434.0, false, "1 January 100"},
        // 17 January 100 compares as moments: up to 04:14:49 rejected, later accepted.
        {-657418.0, false, "17 January 100 00:00"},
        {-657418.1, false, "17 January 100 02:24"},
        {-657418.176956019, false, "17 January 100 04:14:49 exactly"},
        {-657418.177, true, "17 January 100 04:14:53"},
        {-657418.9, true, "17 January 100 21:36"},
        {kNaN, false, "NaN"},
        {kInf, false, "infinity"},
        {-kInf, false, "minus infinity"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidDate(c.date), c.valid) << c.what;
}

// The two conversions undo each other over the whole range: Julian Day to date and back
// is exact; date to Julian Day and back is within one unit in the last place of the
// Julian Day.
TEST(Conversions, InverseOverTheRange)
{
    constexpr double kFirst = 1757594.5;
    constexpr double kLast = 5373484.49998843;
    constexpr int kSteps = 200000;
    for (int i = 0; i <= kSteps; ++i)
    {
        // A stride with a fractional day, so that times of day vary.
        const double j = kFirst + (kLast - kFirst) * (i / static_cast<double>(kSteps));
        const OaDate d = JulianToDate(j);
        ASSERT_EQ(DateToJulian(d), j) << "julian day " << j;
    }
    for (int i = 0; i <= kSteps; ++i)
    {
        const double d = -657434.0 + (2958465.99998843 + 657434.0) * (i / double{kSteps});
        if (d > kSkippedDaysAfter && d <= kSkippedDaysUpTo)
            continue; // the ten days that share Julian Days with later ones
        const double back = JulianToDate(DateToJulian(d));
        const double ulp = std::nextafter(DateToJulian(d), kInf) - DateToJulian(d);
        ASSERT_NEAR(DayCount(back), DayCount(d), ulp) << "date " << d;
    }
}

TEST(DayCount, NegativeDateForm)
{
    EXPECT_EQ(DayCount(-1.25), -0.75);
    EXPECT_EQ(DayCount(-0.25), 0.25);
    EXPECT_EQ(DayCount(2.5), 2.5);
    EXPECT_EQ(FromDayCount(-0.75), -1.25);
    EXPECT_EQ(FromDayCount(-2.0), -2.0);
    EXPECT_THROW(FromDayCount(-657435.0), OverflowError);
}

TEST(ToOaDate, RangeIsExclusive)
{
    EXPECT_EQ(ToOaDate(-657434.99), -657434.99);
    EXPECT_EQ(ToOaDate(2958465.99999999), 2958465.99999999);
    EXPECT_THROW(ToOaDate(-657435.0), OverflowError);
    EXPECT_THROW(ToOaDate(2958466.0), OverflowError);
    EXPECT_THROW(ToOaDate(kNaN), OverflowError);
}

TEST(SplitOaDate, CalendarPartsRoundedToTheSecond)
{
    struct Case
    {
        double date;
        DateParts want;
    };
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0, 6}},
        {-1.25, {1899, 12, 29, 6, 0, 0, 5}},
        {40896.0, {2011, 12, 19, 0, 0, 0, 1}},
        {40001.390657068, {2009, 7, 7, 9, 22, 33, 2}},        // the full moon of July 2009
        {0.5 + 33.6 / 86400.0, {1899, 12, 30, 12, 0, 34, 6}}, // 12:00:33.6 rounds up
        {1.0 - 0.3 / 86400.0, {1899, 12, 31, 0, 0, 0, 7}},    // 23:59:59.7 is the next day
        {-115858.0, {1582, 10, 15, 0, 0, 0, 5}},
        {-657434.0, {100, 1, 1, 0, 0, 0, 5}},
        {2958465.99998843, {9999, 12, 31, 23, 59, 59, 5}},
    };
    for (const auto &c : cases)
    {
        const DateParts got = SplitOaDate(c.date);
        EXPECT_EQ(got.year, c.want.year) << c.date;
        EXPECT_EQ(got.month, c.want.month) << c.date;
        EXPECT_EQ(got.day, c.want.day) << c.date;
        EXPECT_EQ(got.hour, c.want.hour) << c.date;
        EXPECT_EQ(got.minute, c.want.minute) << c.date;
        EXPECT_EQ(got.second, c.want.second) << c.date;
        EXPECT_EQ(got.weekday, c.want.weekday) << c.date;
    }
    EXPECT_THROW(SplitOaDate(kNaN), OverflowError);
    EXPECT_THROW(SplitOaDate(3e6), OverflowError);
}

TEST(MakeOaDate, BuildsTheDateForm)
{
    EXPECT_EQ(MakeOaDate(1899, 12, 30), 0.0);
    EXPECT_EQ(MakeOaDate(1899, 12, 29, 6), -1.25);
    EXPECT_EQ(MakeOaDate(1899, 12, 30, 6), 0.25);
    EXPECT_EQ(MakeOaDate(2009, 7, 6), 40000.0);
    EXPECT_EQ(MakeOaDate(1582, 10, 15), kReformDate);
    EXPECT_EQ(MakeOaDate(100, 1, 1), -657434.0);
    EXPECT_EQ(MakeOaDate(9999, 12, 31), 2958465.0);
    EXPECT_THROW(MakeOaDate(99, 12, 31), OverflowError);
    EXPECT_THROW(MakeOaDate(10000, 1, 1), OverflowError);
    EXPECT_THROW(MakeOaDate(2011, 2, 29), OverflowError);
    EXPECT_THROW(MakeOaDate(2011, 1, 1, 24), OverflowError);
    EXPECT_THROW(MakeOaDate(2011, 1, 1, 0, 0, 60.0), OverflowError);
}

TEST(AddDays, MovesTheMomentNotTheNumber)
{
    EXPECT_EQ(AddDays(-0.25, 1.0), 1.25);  // 30 Dec 1899 06:00 -> 31 Dec 06:00
    EXPECT_EQ(AddDays(0.25, -1.0), -1.25); // 30 Dec 06:00 -> 29 Dec 06:00
    EXPECT_EQ(AddDays(-1.25, 1.0), 0.25);
    EXPECT_EQ(AddDays(40895.0, 1.0), 40896.0);
    EXPECT_EQ(AddDays(-0.5, 0.25), 0.75); // fractional days through the day count
    EXPECT_THROW(AddDays(2958465.5, 1.0), OverflowError);
    EXPECT_THROW(AddDays(-657434.0, -1.0), OverflowError);
}

TEST(CheckedConversions, RoundTiesToEven)
{
    const Conversion cases[] = {
        {0.5, 0.0},
        {1.5, 2.0},
        {2.5, 2.0},
        {-0.5, 0.0},
        {-1.5, -2.0},
        {-2.5, -2.0},
        {2.4999999, 2.0},
        {89.5, 90.0},
        {90.5, 90.0},
        {-2147483648.4, -2147483648.0},
        {2147483647.4, 2147483647.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundToInt32(c.in), c.out) << c.in;
    EXPECT_EQ(RoundToInt16(32767.4), 32767);
    EXPECT_EQ(RoundToInt16(-32768.5), -32768);
    EXPECT_THROW(RoundToInt16(32767.5), OverflowError);
    EXPECT_THROW(RoundToInt16(-32768.6), OverflowError);
    EXPECT_THROW(RoundToInt32(2147483647.5), OverflowError);
    EXPECT_THROW(RoundToInt32(kNaN), OverflowError);
    EXPECT_THROW(RoundToInt32(kInf), OverflowError);
}

TEST(CheckedConversions, TruncateAndIntegerArithmetic)
{
    EXPECT_EQ(TruncToInt32(-2.9), -2);
    EXPECT_EQ(TruncToInt32(2147483647.9), 2147483647);
    EXPECT_THROW(TruncToInt32(2147483648.0), OverflowError);
    EXPECT_THROW(TruncToInt32(-2147483649.0), OverflowError);
    EXPECT_EQ(CheckedAdd(2147483646, 1), 2147483647);
    EXPECT_THROW(CheckedAdd(2147483647, 1), OverflowError);
    EXPECT_THROW(CheckedSub(-2147483647 - 1, 1), OverflowError);
}

} // namespace
