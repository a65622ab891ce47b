// SPDX-License-Identifier: MIT
// Costs of the window's refresh: the texts alone (engine and text building, no widgets)
// and the whole refresh of a shown window, from a keyboard pick to all three labels set,
// events run by the lunation search included. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include "main_window.h"
#include "month_calendar.h"
#include "phase_text.h"

#include <QApplication>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

const MoonPhase::OaDate kMoment = MoonPhase::MakeOaDate(2011, 12, 19, 10);

void BM_PhaseReport(benchmark::State &state)
{
    const QLocale locale(QStringLiteral("es_ES"));
    for (auto _ : state)
        benchmark::DoNotOptimize(PhaseReport(kMoment, locale));
}
BENCHMARK(BM_PhaseReport);

// Everything a refresh computes: date line, caption and report.
void BM_RefreshTexts(benchmark::State &state)
{
    const QLocale locale(QStringLiteral("es_ES"));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(DateLine(kMoment, locale));
        benchmark::DoNotOptimize(PhaseCaptionOf(kMoment));
        benchmark::DoNotOptimize(PhaseReport(kMoment, locale));
    }
}
BENCHMARK(BM_RefreshTexts);

// A shown window; each iteration moves the selection a week on or back (never onto
// today), which picks the day and refreshes the window.
void BM_WindowRefresh(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QStringLiteral("es_ES")));
    frmMain window([] { return kMoment; });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
    {
        state.SkipWithError("window not exposed");
        return;
    }
    auto *calendar = window.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    calendar->setValue(MoonPhase::MakeOaDate(2011, 12, 7));
    bool down = true;
    for (auto _ : state)
    {
        QTest::keyClick(view, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
    }
    state.counters["WorkDate"] = window.WorkDateValue();
}
BENCHMARK(BM_WindowRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
