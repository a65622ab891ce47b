// SPDX-License-Identifier: MIT
// What the start-up probes share: show a window, run the event loop until its first paint,
// and print the time from `start` (entering main) to that paint. Returns the loop's exit
// code, or 2 when no paint came within 10 s.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

inline int ShowUntilFirstPaint(QWidget &window, std::chrono::steady_clock::time_point start)
{
    class FirstPaint : public QObject
    {
    public:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !seen)
            {
                seen = true;
                QCoreApplication::quit(); // the loop ends once this paint is done
            }
            return QObject::eventFilter(watched, event);
        }

        bool seen = false;
    };

    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    window.activateWindow();
    QTimer hang; // no paint within 10 s: give up
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    hang.start(10000);
    const int exitCode = QApplication::exec();
    const auto painted = std::chrono::steady_clock::now();
    std::printf("main to first paint: %.1f ms\n",
                std::chrono::duration<double, std::milli>(painted - start).count());
    return probe.seen ? exitCode : 2;
}
