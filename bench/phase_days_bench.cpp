// SPDX-License-Identifier: MIT
// Cost of one calendar page's phase marks: the principal phases of the 48 days around a
// month that any first day of the week can show, computed once per page turn.
#include "phase_days.h"

#include <benchmark/benchmark.h>

namespace {

// Pages a month apart, from 1900 on and from the year 100 on, so that every page
// computes anew and the lunations spread over the range.
void BM_PageMarks(benchmark::State &state)
{
    const QDate start(static_cast<int>(state.range(0)), 1, 1);
    QDate month = start;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PhaseDaysOfPage(month));
        month = month.addMonths(1);
        if (month.year() >= start.year() + 8000)
            month = start;
    }
}
BENCHMARK(BM_PageMarks)->Arg(100)->Arg(1900);

} // namespace
