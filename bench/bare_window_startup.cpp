// SPDX-License-Identifier: MIT
// The yardstick for bench/window_startup: a bare Qt window of the program's size, shown
// and painted once, with nothing in it. bench/startup.sh runs both the same way and gives
// the ratio of their run times.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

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
            QCoreApplication::quit();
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
    QWidget window;
    window.setFixedSize(312, 326);
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    window.activateWindow();
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    hang.start(10000);
    const int exitCode = QApplication::exec();
    const auto painted = std::chrono::steady_clock::now();
    std::printf("main to first paint: %.1f ms\n",
                std::chrono::duration<double, std::milli>(painted - start).count());
    return probe.seen ? exitCode : 2;
}
