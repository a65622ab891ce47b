// Instants of the principal phases of the Moon (Meeus, Astronomical Algorithms, ch. 49):
// mean phase, periodic terms, quarter correction W and fourteen additional corrections.
//
// Each expression keeps one evaluation order and stores every value as a double, so
// results reproduce to the last bit.
#include "engine_internal.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace MoonPhase {

namespace {

// The phase working set: module state, overwritten by every PhaseInstant call.
PhaseWorkingSet g_ws;

// Fails where the arithmetic produced no number.
double Finite(double x, const char *what)
{
    if (!std::isfinite(x))
        throw FloatingPointError(std::string("floating-point fault in ") + what);
    return x;
}

// ---- Mean phase and fundamental arguments ---------------------------------------------

// A row (c0 + c1 k) + T^2 (c2 + T (c3 + T c4)); a missing c3 or c4 term is absent, not zero.
struct MeanTerms
{
    double c0, c1, c2, c3, c4;
    int order; // highest power of T present: 2, 3 or 4
};

// clang-format off
constexpr MeanTerms kJde   {2451550.09765, 29.530588853,  0.0001337,  -1.5e-7,   7.3e-10, 4};
constexpr MeanTerms kSunM  {      2.5534,  29.10535669,  -2.18e-5,   -1.1e-7,   0.0,     3};
constexpr MeanTerms kMoonM {    201.5643, 385.81693528,   0.0107438,  1.239e-5, -5.8e-8,  4};
constexpr MeanTerms kMoonF {    160.7108, 390.67050274,  -0.0016341, -2.27e-6,   1.1e-8,  4};
constexpr MeanTerms kNode  {    124.7746,  -1.5637558,    0.0020691,  2.15e-6,   0.0,     3};
// clang-format on

// ((c4 T + c3) T + c2) (T T), or (c3 T + c2) (T T) when there is no T^4 term.
double PolynomialPart(const MeanTerms &row, double t)
{
    const double inner = row.order == 4 ? (row.c4 * t + row.c3) * t + row.c2 : row.c3 * t + row.c2;
    return inner * (t * t);
}

double MeanValue(const MeanTerms &row, double k, double t)
{
    return (row.c1 * k + row.c0) + PolynomialPart(row, t);
}

// ---- Additional corrections --------------------------------------------------------------

struct PlanetTerm
{
    double c;         // degrees
    double r;         // degrees per unit of k
    double amplitude; // days
};

// clang-format off
constexpr std::array<PlanetTerm, 14> kPlanetTerms{{
    // A1's T^2 term (-0.009173) is applied in PhaseInstant.
    {299.77,  0.107408,  0.000325}, //  1
    {251.88,  0.016321,  0.000165},
    {251.83, 26.651886,  0.000164},
    {349.42, 36.412478,  0.000126},
    { 84.66, 18.206239,  0.00011 }, //  5
    {141.74, 53.303771,  0.000062},
    {207.14,  2.453732,  0.00006 },
    {154.84,  7.30686,   0.000056},
    { 34.52, 27.261239,  0.000047},
    {207.19,  0.121824,  0.000042}, // 10
    {291.34,  1.844379,  0.00004 },
    {161.72, 24.198154,  0.000037},
    {239.56, 25.513099,  0.000035},
    {331.55,  3.592518,  0.000023}, // 14
}};
// clang-format on
static_assert(kPlanetTerms.size() == 14);
constexpr double kA1TimeTerm = 0.009173;

// ---- Periodic terms ------------------------------------------------------------------

// Integer multiples of M', M, F and Omega, combined left to right in that order.
struct Argument
{
    int moonM; // M'
    int sunM;  // M
    int f;     // F
    int node;  // Omega
};

enum class EFactor
{
    None,
    E,
    E2
};

struct PeriodicTerm
{
    Argument arg;
    EFactor factor;
    double coefficient; // days, sign included
};

// New moon (code 0) and full moon (code 2): one table with a column for each, as the
// two differ in terms 1 to 7 only.
struct NewFullTerm
{
    Argument arg;
    EFactor factor;
    double newMoon;  // days, sign included
    double fullMoon; // days, sign included
};

// clang-format off
constexpr std::array<NewFullTerm, 25> kNewFullTerms{{
    //  M' M  F  Om   factor        new moon  full moon
    {{1, 0, 0, 0}, EFactor::None, -0.4072,  -0.40614},  //  1  M'
    {{0, 1, 0, 0}, EFactor::E,     0.17241,  0.17302},  //     M
    {{2, 0, 0, 0}, EFactor::None,  0.01608,  0.01614},  //     2M'
    {{0, 0, 2, 0}, EFactor::None,  0.01039,  0.01043},  //     2F
    {{1,-1, 0, 0}, EFactor::E,     0.00739,  0.00734},  //  5  M' - M
    {{1, 1, 0, 0}, EFactor::E,    -0.00514, -0.00515},  //     M' + M
    {{0, 2, 0, 0}, EFactor::E2,    0.00208,  0.00209},  //     2M
    {{1, 0,-2, 0}, EFactor::None, -0.00111, -0.00111},  //     M' - 2F
    {{1, 0, 2, 0}, EFactor::None, -0.00057, -0.00057},  //     M' + 2F
    {{2, 1, 0, 0}, EFactor::E,     0.00056,  0.00056},  // 10  2M' + M
    {{3, 0, 0, 0}, EFactor::None, -0.00042, -0.00042},  //     3M'
    {{0, 1, 2, 0}, EFactor::E,     0.00042,  0.00042},  //     M + 2F
    {{0, 1,-2, 0}, EFactor::E,     0.00038,  0.00038},  //     M - 2F
    {{2,-1, 0, 0}, EFactor::E,    -0.00024, -0.00024},  //     2M' - M
    {{0, 0, 0, 1}, EFactor::None, -0.00017, -0.00017},  // 15  Omega
    {{1, 2, 0, 0}, EFactor::None, -0.00007, -0.00007},  //     M' + 2M
    {{2, 0,-2, 0}, EFactor::None,  0.00004,  0.00004},  //     2M' - 2F
    {{0, 3, 0, 0}, EFactor::None,  0.00004,  0.00004},  //     3M
    {{1, 1,-2, 0}, EFactor::None,  0.00003,  0.00003},  //     M' + M - 2F
    {{2, 0, 2, 0}, EFactor::None,  0.00003,  0.00003},  // 20  2M' + 2F
    {{1, 1, 2, 0}, EFactor::None, -0.00003, -0.00003},  //     M' + M + 2F
    {{1,-1, 2, 0}, EFactor::None,  0.00003,  0.00003},  //     M' - M + 2F
    {{1,-1,-2, 0}, EFactor::None, -0.00002, -0.00002},  //     M' - M - 2F
    {{3, 1, 0, 0}, EFactor::None, -0.00002, -0.00002},  //     3M' + M
    {{4, 0, 0, 0}, EFactor::None,  0.00002,  0.00002},  // 25  4M'
}};
// clang-format on

// One column of the new-and-full-moon table as a table of its own.
constexpr std::array<PeriodicTerm, 25> ColumnOf(bool fullMoon)
{
    std::array<PeriodicTerm, 25> terms{};
    for (std::size_t i = 0; i < terms.size(); ++i)
    {
        const NewFullTerm &row = kNewFullTerms[i];
        terms[i] = {row.arg, row.factor, fullMoon ? row.fullMoon : row.newMoon};
    }
    return terms;
}

constexpr std::array<PeriodicTerm, 25> kNewMoonTerms = ColumnOf(false);
constexpr std::array<PeriodicTerm, 25> kFullMoonTerms = ColumnOf(true);

// clang-format off
// First and last quarters (codes 1 and 3).
constexpr std::array<PeriodicTerm, 25> kQuarterTerms{{
    {{1, 0, 0, 0}, EFactor::None, -0.62801},  //  1  M'
    {{0, 1, 0, 0}, EFactor::E,     0.17172},  //     M
    {{1, 1, 0, 0}, EFactor::E,    -0.01183},  //     M' + M
    {{2, 0, 0, 0}, EFactor::None,  0.00862},  //     2M'
    {{0, 0, 2, 0}, EFactor::None,  0.00804},  //  5  2F
    {{1,-1, 0, 0}, EFactor::E,     0.00454},  //     M' - M
    {{0, 2, 0, 0}, EFactor::E2,    0.00204},  //     2M
    {{1, 0,-2, 0}, EFactor::None, -0.0018 },  //     M' - 2F
    {{1, 0, 2, 0}, EFactor::None, -0.0007 },  //     M' + 2F
    {{3, 0, 0, 0}, EFactor::None, -0.0004 },  // 10  3M'
    {{2,-1, 0, 0}, EFactor::E,    -0.00034},  //     2M' - M
    {{0, 1, 2, 0}, EFactor::E,     0.00032},  //     M + 2F
    {{0, 1,-2, 0}, EFactor::E,     0.00032},  //     M - 2F
    {{1, 2, 0, 0}, EFactor::E2,   -0.00028},  //     M' + 2M
    {{2, 1, 0, 0}, EFactor::E,     0.00027},  // 15  2M' + M
    {{0, 0, 0, 1}, EFactor::None, -0.00017},  //     Omega
    {{1,-1,-2, 0}, EFactor::None, -0.00005},  //     M' - M - 2F
    {{2, 0, 2, 0}, EFactor::None,  0.00004},  //     2M' + 2F
    {{1, 1, 2, 0}, EFactor::None, -0.00004},  //     M' + M + 2F
    {{1,-2, 0, 0}, EFactor::None,  0.00004},  // 20  M' - 2M
    {{1, 1,-2, 0}, EFactor::None,  0.00003},  //     M' + M - 2F
    {{0, 3, 0, 0}, EFactor::None,  0.00003},  //     3M
    {{2, 0,-2, 0}, EFactor::None,  0.00002},  //     2M' - 2F
    {{1,-1, 2, 0}, EFactor::None,  0.00002},  //     M' - M + 2F
    {{3, 1, 0, 0}, EFactor::None, -0.00002},  // 25  3M' + M
}};

// Quarter correction W: a constant and five cosine terms, in order of accumulation.
constexpr double kWConstant = 0.00306;
constexpr std::array<PeriodicTerm, 5> kQuarterCorrTerms{{
    {{0, 1, 0, 0}, EFactor::E,    -0.00038},  // cos M
    {{1, 0, 0, 0}, EFactor::None,  0.00026},  // cos M'
    {{1,-1, 0, 0}, EFactor::None, -0.00002},  // cos(M' - M)
    {{1, 1, 0, 0}, EFactor::None,  0.00002},  // cos(M' + M)
    {{0, 0, 2, 0}, EFactor::None,  0.00002},  // cos 2F
}};
// clang-format on

// The argument formed left to right: M', M, F, Omega, as the table writes it. A is a
// template argument so that the multiples fold away at compile time.
template <Argument A> double ArgumentValue()
{
    double sum = 0.0;
    bool first = true;
    const auto add = [&](int multiple, double angle) {
        if (multiple == 0)
            return;
        // 1 * x is x and 2 * x an exact doubling; adding -n * x is subtracting n * x.
        const double scaled = multiple * angle;
        sum = first ? scaled : sum + scaled;
        first = false;
    };
    add(A.moonM, g_ws.MoonAnomaly);
    add(A.sunM, g_ws.SunAnomaly);
    add(A.f, g_ws.MoonArgLat);
    add(A.node, g_ws.NodeLongitude);
    return sum;
}

// sine-or-cosine times coefficient: plain, (E c) s, or ((E c) E) s.
template <PeriodicTerm Term> double TermValue(double trig)
{
    if constexpr (Term.factor == EFactor::E)
        return (g_ws.EccFactor * Term.coefficient) * trig;
    else if constexpr (Term.factor == EFactor::E2)
        return ((g_ws.EccFactor * Term.coefficient) * g_ws.EccFactor) * trig;
    else
        return trig * Term.coefficient;
}

// Sines (or cosines) of all arguments first, then accumulate from `start` in table order.
template <const auto &Terms, bool Cosines, std::size_t... I>
double PeriodicSumOf(double start, std::index_sequence<I...>)
{
    const std::array<double, sizeof...(I)> values{Finite(
        Cosines ? std::cos(ArgumentValue<Terms[I].arg>()) : std::sin(ArgumentValue<Terms[I].arg>()),
        "a periodic term")...};
    double sum = start;
    ((sum = sum + TermValue<Terms[I]>(values[I])), ...);
    return Finite(sum, "the periodic sum");
}

template <const auto &Terms, bool Cosines = false> double PeriodicSum(double start)
{
    return PeriodicSumOf<Terms, Cosines>(start, std::make_index_sequence<Terms.size()>{});
}

[[noreturn]] void ThrowReductionOverflow(double x)
{
    throw OverflowError("overflow: angle " + std::to_string(x) + " is too large to reduce");
}

// SignedMod(x, 360) * factor, with the truncation's range check, inline for the hot path.
inline double ReduceToRadians(double x)
{
    const double whole = std::trunc(x);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        ThrowReductionOverflow(x);
    const std::int32_t q = static_cast<std::int32_t>(whole) / 360;
    return (x - q * 360.0) * 0.0174532925199433;
}

// Adds the corrections to the working set's Jde. Any fault ends it quietly, leaving Jde
// as it stood at the last update point reached.
void ApplyPeriodicTerms(const PhaseCode &phase)
{
    try
    {
        if (phase == 0)
            g_ws.Jde = PeriodicSum<kNewMoonTerms>(g_ws.Jde); // first update point
        else if (phase == 2)
            g_ws.Jde = PeriodicSum<kFullMoonTerms>(g_ws.Jde); // first update point
        else if (phase == 1 || phase == 3)
        {
            g_ws.Jde = PeriodicSum<kQuarterTerms>(g_ws.Jde); // first update point
            double w = PeriodicSum<kQuarterCorrTerms, true>(kWConstant);
            if (phase == 3)
                w = -w;
            g_ws.QuarterCorr = w;
            g_ws.Jde = Finite(w + g_ws.Jde, "the quarter correction"); // second update point
        }

        std::array<double, 15> sines{};
        for (std::size_t i = 1; i <= 14; ++i)
            sines[i] = Finite(std::sin(g_ws.PlanetArgs[i]), "an additional correction");
        double jde = sines[1] * kPlanetTerms[0].amplitude + g_ws.Jde;
        for (std::size_t i = 2; i <= 14; ++i)
            jde = jde + kPlanetTerms[i - 1].amplitude * sines[i];
        g_ws.Jde = Finite(jde, "the additional corrections"); // last update point
    }
    catch (const EngineError &)
    {
        // Quietly keep the last update point.
    }
}

} // namespace

double SignedMod(double x, double m)
{
    const std::int32_t xi = TruncToInt32(x);
    const std::int32_t mi = TruncToInt32(m);
    if (mi == 0)
        throw FloatingPointError("division by zero in the angle reduction");
    if (mi == -1 && xi == std::numeric_limits<std::int32_t>::min())
        throw OverflowError("overflow in the angle reduction");
    const std::int32_t q = xi / mi; // truncates toward zero
    return x - q * m;
}

double DegToRad(double degrees)
{
    return ReduceToRadians(degrees);
}

JulianDay PhaseInstant(Lunation lunation, PhaseCode phase)
{
    const std::int32_t d = CheckedSub(lunation, 953);
    const double k = phase / 4.0 + d;
    const double t = k / 1236.85;

    g_ws.Jde = Finite(MeanValue(kJde, k, t), "the mean phase");
    g_ws.EccFactor = (-7.4e-6 * t - 0.002516) * t + 1.0;
    g_ws.SunAnomaly = Finite(MeanValue(kSunM, k, t), "M");
    g_ws.MoonAnomaly = Finite(MeanValue(kMoonM, k, t), "M'");
    g_ws.MoonArgLat = Finite(MeanValue(kMoonF, k, t), "F");
    g_ws.NodeLongitude = Finite((kNode.c0 - 1.5637558 * k) + PolynomialPart(kNode, t), "Omega");
    g_ws.PlanetArgs[0] = 0.0;
    g_ws.PlanetArgs[1] = (kPlanetTerms[0].r * k + kPlanetTerms[0].c) - (kA1TimeTerm * t) * t;
    for (std::size_t i = 2; i <= 14; ++i)
        g_ws.PlanetArgs[i] = kPlanetTerms[i - 1].r * k + kPlanetTerms[i - 1].c;

    g_ws.SunAnomaly = ReduceToRadians(g_ws.SunAnomaly);
    g_ws.MoonAnomaly = ReduceToRadians(g_ws.MoonAnomaly);
    g_ws.MoonArgLat = ReduceToRadians(g_ws.MoonArgLat);
    g_ws.NodeLongitude = ReduceToRadians(g_ws.NodeLongitude);
    for (std::size_t i = 1; i <= 14; ++i)
        g_ws.PlanetArgs[i] = ReduceToRadians(g_ws.PlanetArgs[i]);

    ApplyPeriodicTerms(phase);
    return g_ws.Jde;
}

const PhaseWorkingSet &WorkingSet()
{
    return g_ws;
}

} // namespace MoonPhase
