// SPDX-License-Identifier: MIT
// Probe for picks queued faster than the window answers them: opens the window, queues N
// keyboard picks (Right, default 5000) and runs the event loop until all are handled, then
// prints how deep the engine's event pump nested, how much stack the deepest pump call
// found in use, and the process's memory before and after. Runs on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.
//
//   queued_picks [count]
#include "main_window.h"
#include "month_calendar.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A field of /proc/self/status in kB (VmRSS, VmHWM, VmStk), 0 if absent.
long StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toLong();
    return 0;
}

// Ends the event loop when the event posted to it is handled, after every event queued
// before it.
class Exiter : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        QCoreApplication::exit(0);
        return true;
    }
};
std::uintptr_t StackHere()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;

    frmMain window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    auto *grid = window.findChild<MonthCalendar *>()->findChild<QTableView *>();

    const long rssBefore = StatusKb("VmRSS");
    const std::uintptr_t base = StackHere();
    std::uintptr_t lowest = base;
    int depth = 0;
    int deepest = 0;
    long pumps = 0;
    MoonPhase::SetEventPump([&] {
        ++pumps;
        deepest = std::max(deepest, ++depth);
        lowest = std::min(lowest, StackHere());
        QCoreApplication::processEvents();
        --depth;
    });
    for (int i = 0; i < count; ++i)
        QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, {}));
    Exiter exiter;
    QCoreApplication::postEvent(&exiter, new QEvent(QEvent::User));
    const int code = QApplication::exec();
    MoonPhase::SetEventPump({});

    std::printf("picks queued: %d, pump calls: %ld, deepest pump nesting: %d\n", count, pumps,
                deepest);
    std::printf("stack in use at the deepest pump call: %.1f KiB (%.2f KiB per nesting)\n",
                static_cast<double>(base - lowest) / 1024.0,
                static_cast<double>(base - lowest) / 1024.0 / std::max(deepest, 1));
    std::printf("VmRSS before: %ld kB, after: %ld kB; VmHWM: %ld kB; VmStk: %ld kB\n", rssBefore,
                StatusKb("VmRSS"), StatusKb("VmHWM"), StatusKb("VmStk"));
    std::printf(
        "last day selected: %s, exit code %d\n",
        qPrintable(window.findChild<MonthCalendar *>()->selectedDate().toString(Qt::ISODate)),
        code);
    return code;
}
