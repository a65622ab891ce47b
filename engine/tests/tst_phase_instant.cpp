// SPDX-License-Identifier: MIT
// Phase instants: published and worked example values, an independent transcription of the
// method that must agree to the last bit, the angle reduction, the working set and the
// failures.
#include "engine_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

using namespace MoonPhase;

namespace {

// The example values carry six decimals.
constexpr double kSixDecimals = 0.5e-6;

struct InstantCase
{
    Lunation lunation;
    PhaseCode phase;
    double jde;
    const char *what;
};

TEST(PhaseInstant, WorkedExamples)
{
    const InstantCase cases[] = {
        {953, 0, 2451550.260248, "new moon of 2000 January 6"},
        {953, 1, 2451558.066076, "first quarter"},
        {953, 2, 2451564.695456, "full moon"},
        {953, 3, 2451571.831831, "last quarter"},
        {0, 0, 2423407.013994, "lunation 0, negative k"},
        {934, 3, 2451011.135026, "M' just short of a whole negative turn"},
        {-22000, 0, 1773734.786302, "T near -18.56"},
        {99000, 2, 5346951.557098, "T near 79.27"},
        {953, 4, 2451579.627709, "code outside 0..3: additional corrections only"},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(PhaseInstant(c.lunation, c.phase), c.jde, kSixDecimals) << c.what;
}

// Outside facts: the book's worked example (new moon of 1977 February, k = -283,
// JDE 2443192.65118) and Brown's lunation 0 beginning on 18 December 1922. Our mean-phase
// coefficients differ from the book's in their last digits (2451550.09765 against
// ...09766, among others), so its figure is met to 1e-5 days (about a second).
TEST(PhaseInstant, PublishedFacts)
{
    EXPECT_NEAR(PhaseInstant(953 - 283, 0), 2443192.65118, 1e-5);
    const DateParts lunation0 = SplitOaDate(JulianToDate(PhaseInstant(0, 0)));
    EXPECT_EQ(lunation0.year, 1922);
    EXPECT_EQ(lunation0.month, 12U);
    EXPECT_EQ(lunation0.day, 18U);
    EXPECT_EQ(lunation0.hour, 12U);
    EXPECT_EQ(lunation0.minute, 20U);
    EXPECT_EQ(lunation0.second, 9U);
}

// ---- An independent transcription, one expression per formula, in the fixed order ----

double Reduce(double x)
{
    const auto q = static_cast<std::int32_t>(std::trunc(x)) / 360;
    return (x - q * 360.0) * 0.0174532925199433;
}

double ReferenceInstant(Lunation lunation, PhaseCode phase)
{
    const double k = phase / 4.0 + (lunation - 953);
    const double T = k / 1236.85;
    double jde =
        (29.530588853 * k + 2451550.09765) + ((7.3e-10 * T + -1.5e-7) * T + 0.0001337) * (T * T);
    const double E = (-7.4e-6 * T - 0.002516) * T + 1;
    const double M = Reduce((29.10535669 * k + 2.5534) + (-1.1e-7 * T + -2.18e-5) * (T * T));
    const double Mp = Reduce((385.81693528 * k + 201.5643) +
                             ((-5.8e-8 * T + 1.239e-5) * T + 0.0107438) * (T * T));
    const double F = Reduce((390.67050274 * k + 160.7108) +
                            ((1.1e-8 * T + -2.27e-6) * T + -0.0016341) * (T * T));
    const double Om = Reduce((124.7746 - 1.5637558 * k) + (2.15e-6 * T + 0.0020691) * (T * T));
    double A[15];
    A[1] = Reduce((0.107408 * k + 299.77) - (0.009173 * T) * T);
    A[2] = Reduce(0.016321 * k + 251.88);
    A[3] = Reduce(26.651886 * k + 251.83);
    A[4] = Reduce(36.412478 * k + 349.42);
    A[5] = Reduce(18.206239 * k + 84.66);
    A[6] = Reduce(53.303771 * k + 141.74);
    A[7] = Reduce(2.453732 * k + 207.14);
    A[8] = Reduce(7.30686 * k + 154.84);
    A[9] = Reduce(27.261239 * k + 34.52);
    A[10] = Reduce(0.121824 * k + 207.19);
    A[11] = Reduce(1.844379 * k + 291.34);
    A[12] = Reduce(24.198154 * k + 161.72);
    A[13] = Reduce(25.513099 * k + 239.56);
    A[14] = Reduce(3.592518 * k + 331.55);

    if (phase == 0 || phase == 2)
    {
        const bool full = phase == 2;
        double s = jde;
        s = s - std::sin(Mp) * (full ? 0.40614 : 0.4072);
        s = s + (E * (full ? 0.17302 : 0.17241)) * std::sin(M);
        s = s + std::sin(2 * Mp) * (full ? 0.01614 : 0.01608);
        s = s + std::sin(2 * F) * (full ? 0.01043 : 0.01039);
        s = s + (E * (full ? 0.00734 : 0.00739)) * std::sin(Mp - M);
        s = s - (E * (full ? 0.00515 : 0.00514)) * std::sin(Mp + M);
        s = s + ((E * (full ? 0.00209 : 0.00208)) * E) * std::sin(2 * M);
        s = s - std::sin(Mp - 2 * F) * 0.00111;
        s = s - std::sin(Mp + 2 * F) * 0.00057;
        s = s + (E * 0.00056) * std::sin(2 * Mp + M);
        s = s - std::sin(3 * Mp) * 0.00042;
        s = s + (E * 0.00042) * std::sin(M + 2 * F);
        s = s + (E * 0.00038) * std::sin(M - 2 * F);
        s = s - (E * 0.00024) * std::sin(2 * Mp - M);
        s = s - std::sin(Om) * 0.00017;
        s = s - std::sin(Mp + 2 * M) * 0.00007;
        s = s + std::sin(2 * Mp - 2 * F) * 0.00004;
        s = s + std::sin(3 * M) * 0.00004;
        s = s + std::sin(Mp + M - 2 * F) * 0.00003;
        s = s + std::sin(2 * Mp + 2 * F) * 0.00003;
        s = s - std::sin(Mp + M + 2 * F) * 0.00003;
        s = s + std::sin(Mp - M + 2 * F) * 0.00003;
        s = s - std::sin(Mp - M - 2 * F) * 0.00002;
        s = s - std::sin(3 * Mp + M) * 0.00002;
        s = s + std::sin(4 * Mp) * 0.00002;
        jde = s;
    }
    else if (phase == 1 || phase == 3)
    {
        double s = jde;
        s = s - std::sin(Mp) * 0.62801;
        s = s + (E * 0.17172) * std::sin(M);
        s = s - (E * 0.01183) * std::sin(Mp + M);
        s = s + std::sin(2 * Mp) * 0.00862;
        s = s + std::sin(2 * F) * 0.00804;
        s = s + (E * 0.00454) * std::sin(Mp - M);
        s = s + ((E * 0.00204) * E) * std::sin(2 * M);
        s = s - std::sin(Mp - 2 * F) * 0.0018;
        s = s - std::sin(Mp + 2 * F) * 0.0007;
        s = s - std::sin(3 * Mp) * 0.0004;
        s = s - (E * 0.00034) * std::sin(2 * Mp - M);
        s = s + (E * 0.00032) * std::sin(M + 2 * F);
        s = s + (E * 0.00032) * std::sin(M - 2 * F);
        s = s - ((E * 0.00028) * E) * std::sin(Mp + 2 * M);
        s = s + (E * 0.00027) * std::sin(2 * Mp + M);
        s = s - std::sin(Om) * 0.00017;
        s = s - std::sin(Mp - M - 2 * F) * 0.00005;
        s = s + std::sin(2 * Mp + 2 * F) * 0.00004;
        s = s - std::sin(Mp + M + 2 * F) * 0.00004;
        s = s + std::sin(Mp - 2 * M) * 0.00004;
        s = s + std::sin(Mp + M - 2 * F) * 0.00003;
        s = s + std::sin(3 * M) * 0.00003;
        s = s + std::sin(2 * Mp - 2 * F) * 0.00002;
        s = s + std::sin(Mp - M + 2 * F) * 0.00002;
        s = s - std::sin(3 * Mp + M) * 0.00002;
        jde = s;
        double W = 0.00306;
        W = W - (E * 0.00038) * std::cos(M);
        W = W + std::cos(Mp) * 0.00026;
        W = W - std::cos(Mp - M) * 0.00002;
        W = W + std::cos(Mp + M) * 0.00002;
        W = W + std::cos(2 * F) * 0.00002;
        if (phase == 3)
            W = -W;
        jde = W + jde;
    }
    const double amplitudes[15] = {0,        0.000325, 0.000165, 0.000164, 0.000126,
                                   0.00011,  0.000062, 0.00006,  0.000056, 0.000047,
                                   0.000042, 0.00004,  0.000037, 0.000035, 0.000023};
    double s = std::sin(A[1]) * 0.000325 + jde;
    for (int i = 2; i <= 14; ++i)
        s = s + amplitudes[i] * std::sin(A[i]);
    return s;
}

// Bit-for-bit agreement with the transcription, every phase code and a spread of
// lunations over the whole supported span; a coefficient typo or a reordered sum shows.
// A change below the instant's resolution (about 5e-10 days) does not: the order of the
// smallest terms, or the last bit of the degree factor. A typo copied into both
// transcriptions does not either.
TEST(PhaseInstant, AgreesToTheLastBitWithTheMethod)
{
    for (Lunation n = -22547; n <= 99899; n += 97)
    {
        for (PhaseCode p = -1; p <= 4; ++p)
        {
            const double want = ReferenceInstant(n, p);
            const double got = PhaseInstant(n, p);
            ASSERT_EQ(got, want) << "lunation " << n << " code " << p << " difference "
                                 << got - want;
        }
    }
}

TEST(PhaseInstant, CodesOutsideTheRangeShiftK)
{
    // Code 4 is one lunation on and code -4 one back, with no periodic terms: the same k
    // gives the same instant whichever lunation and code form it.
    EXPECT_EQ(PhaseInstant(953, 8), PhaseInstant(954, 4));
    EXPECT_EQ(PhaseInstant(953, -4), PhaseInstant(951, 4));
    // Without periodic terms the instant stays within the additional corrections (about
    // 0.0014 days) of the mean phase.
    EXPECT_NEAR(PhaseInstant(953, -1), 2451550.09765 - 0.25 * 29.530588853, 0.0015);
}

struct ReductionCase
{
    double in;
    double degrees;
};

TEST(SignedMod, KeepsSignAndSine)
{
    const ReductionCase cases[] = {
        {725.0, 5.0},   {359.7, 359.7}, {719.6, 359.6}, {-10.3, -10.3},          {-359.7, -359.7},
        {-725.0, -5.0}, {0.0, 0.0},     {360.0, 0.0},   {-6839.5948, -359.5948},
    };
    for (const auto &c : cases)
    {
        EXPECT_NEAR(SignedMod(c.in, 360.0), c.degrees, 1e-9) << c.in;
        EXPECT_EQ(DegToRad(c.in), SignedMod(c.in, 360.0) * 0.0174532925199433) << c.in;
    }
    EXPECT_THROW(SignedMod(3e9, 360.0), OverflowError);
    EXPECT_THROW(SignedMod(std::numeric_limits<double>::quiet_NaN(), 360.0), OverflowError);
    EXPECT_THROW(SignedMod(10.0, 0.5), FloatingPointError);
    EXPECT_THROW(SignedMod(-2147483648.0, -1.0), OverflowError);
}

TEST(PhaseWorkingSet, QuarterCorrectionAndPlanetArgs)
{
    PhaseInstant(953, 1);
    const double firstQuarterW = WorkingSet().QuarterCorr;
    EXPECT_GT(firstQuarterW, 0.002);
    EXPECT_LT(firstQuarterW, 0.004);

    PhaseInstant(953, 0);
    PhaseInstant(953, 2);
    EXPECT_EQ(WorkingSet().QuarterCorr, firstQuarterW) << "new and full moons leave W alone";

    PhaseInstant(953, 3);
    EXPECT_LT(WorkingSet().QuarterCorr, -0.002) << "the last quarter stores -W";

    for (PhaseCode p = -1; p <= 4; ++p)
    {
        PhaseInstant(1200, p);
        EXPECT_EQ(WorkingSet().PlanetArgs[0], 0.0);
        EXPECT_EQ(WorkingSet().PlanetArgs[15], 0.0);
        for (std::size_t i = 1; i <= 14; ++i)
            EXPECT_LT(std::fabs(WorkingSet().PlanetArgs[i]), 2 * std::numbers::pi);
    }
    // The working set keeps the instant the call returned.
    const JulianDay instant = PhaseInstant(1200, 4);
    EXPECT_EQ(WorkingSet().Jde, instant);
}

TEST(PhaseInstant, FarLunationsOverflow)
{
    EXPECT_THROW(PhaseInstant(std::numeric_limits<Lunation>::min(), 0), OverflowError);
    EXPECT_THROW(PhaseInstant(953 + 5'600'000, 0), OverflowError);
    EXPECT_THROW(PhaseInstant(953 - 5'600'000, 2), OverflowError);
    EXPECT_NO_THROW(PhaseInstant(953 + 5'000'000, 0));
}

} // namespace
