// Engine speed. The floor of PhaseInstant is its sines and cosines (39 for a new or full
// moon, 44 for a quarter), measured here as its own benchmark so that the ratio holds on
// any machine.
#include "moon_phase.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

using namespace MoonPhase;

// Arguments spread like reduced angles, different on every iteration.
double NextAngle(double &state)
{
    state = state * 1.000001 + 0.7390851332;
    if (state > 6.0)
        state -= 12.0;
    return state;
}

void BM_TrigFloorNewFull(benchmark::State &state)
{
    double angle = 0.1;
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int i = 0; i < 39; ++i)
            sum += std::sin(NextAngle(angle));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TrigFloorNewFull);

void BM_TrigFloorQuarter(benchmark::State &state)
{
    double angle = 0.1;
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int i = 0; i < 39; ++i)
            sum += std::sin(NextAngle(angle));
        for (int i = 0; i < 5; ++i)
            sum += std::cos(NextAngle(angle));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TrigFloorQuarter);

void BM_PhaseInstant(benchmark::State &state)
{
    const auto phase = static_cast<PhaseCode>(state.range(0));
    Lunation n = 1000;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PhaseInstant(n, phase));
        n = n == 1400 ? 1000 : n + 1;
    }
}
BENCHMARK(BM_PhaseInstant)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// Moments a little over a day apart, so that every call searches anew.
OaDate NextMoment(OaDate &d)
{
    d = d > 46000.0 ? 40000.3 : d + 1.137;
    return d;
}

void BM_LunationOf(benchmark::State &state)
{
    OaDate d = 40000.3;
    for (auto _ : state)
        benchmark::DoNotOptimize(LunationOf(NextMoment(d)));
}
BENCHMARK(BM_LunationOf);

void BM_MoonAge(benchmark::State &state)
{
    OaDate d = 40000.3;
    for (auto _ : state)
        benchmark::DoNotOptimize(MoonAge(NextMoment(d)));
}
BENCHMARK(BM_MoonAge);

void BM_QuarterName(benchmark::State &state)
{
    OaDate d = 40000.3;
    for (auto _ : state)
        benchmark::DoNotOptimize(QuarterName(NextMoment(d)));
}
BENCHMARK(BM_QuarterName);

// The engine calls of one window refresh: four phase angles, the illumination of the
// report, the illuminations and quarter names of three captions, and the four
// neighbouring instants (the previous ones from the day before).
void BM_RefreshEngineCalls(benchmark::State &state)
{
    OaDate d = 40000.3;
    for (auto _ : state)
    {
        const OaDate w = NextMoment(d);
        const OaDate dayBefore = AddDays(w, -1.0);
        for (int i = 0; i < 4; ++i)
            benchmark::DoNotOptimize(PhaseAngle(w));
        benchmark::DoNotOptimize(Illumination(w));
        for (int i = 0; i < 3; ++i)
        {
            benchmark::DoNotOptimize(Illumination(w));
            benchmark::DoNotOptimize(QuarterName(w));
        }
        benchmark::DoNotOptimize(NextFullMoon(w));
        benchmark::DoNotOptimize(NextNewMoon(w));
        benchmark::DoNotOptimize(LastFullMoon(dayBefore));
        benchmark::DoNotOptimize(LastNewMoon(dayBefore));
    }
}
BENCHMARK(BM_RefreshEngineCalls);

} // namespace
