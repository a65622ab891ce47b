// SPDX-License-Identifier: MIT
// Resident memory of the window over many picks: each pick moves the calendar's selection
// one day on, as a held arrow key does, so every pick shows a new Moon in the window icon.
// Meant for a real X server (bench/pick_memory.sh runs it under Xvfb), where the icon goes
// to the window system; prints the resident size after a warm-up and then every PICKS / 5
// picks. Not a test: it judges nothing.
#include "main_window.h"
#include "month_calendar.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

// VmRSS of this process in KiB, from /proc.
long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const long picks =
        qEnvironmentVariableIntValue("PICKS") > 0 ? qEnvironmentVariableIntValue("PICKS") : 10000;
    constexpr long kWarmUp = 200;
    // 1 January 2000, 10:00: 10 000 days on is still well inside the offered years.
    frmMain window([] { return MoonPhase::MakeOaDate(2000, 1, 1, 10); });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
    {
        std::fprintf(stderr, "window not exposed\n");
        return 1;
    }
    auto *calendar = window.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
    auto *view = calendar->findChild<QTableView *>();
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    for (long pick = 1; pick <= kWarmUp + picks; ++pick)
    {
        QTest::keyClick(view, Qt::Key_Right);
        QCoreApplication::processEvents();
        if (pick == kWarmUp || (pick > kWarmUp && (pick - kWarmUp) % (picks / 5) == 0))
            std::printf("after %6ld picks: %ld KiB resident\n", pick - kWarmUp, ResidentKiB());
    }
    return 0;
}
