// SPDX-License-Identifier: MIT
// Start-up probe: does what the program does (QApplication, frmMain with its load
// handler, show) and exits as soon as the window has painted for the first time,
// printing the time from entering main to that paint. The process's whole run time and
// peak memory are taken from outside (bench/startup.sh).
#include "hemisphere.h"
#include "main_window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    using QObject::QObject;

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

} // namespace

int main(int argc, char *argv[])
{
    const auto start = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("fases-de-la-luna"));
    frmMain window;
    window.SetHemisphere(SystemHemisphere());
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
