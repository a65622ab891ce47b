// SPDX-License-Identifier: MIT
// The yardstick for bench/window_startup: a bare Qt window of the program's size, shown
// and painted once, with nothing in it. bench/startup.sh runs both the same way and gives
// the ratio of their run times.
#include "first_paint.h"

#include <QApplication>
#include <QWidget>

#include <chrono>

int main(int argc, char *argv[])
{
    const auto start = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(312, 326);
    return ShowUntilFirstPaint(window, start);
}
