// SPDX-License-Identifier: MIT
// Helpers the window tests share: where a day sits on the calendar's page, worked out as
// Qt lays the grid out (independently of MonthCalendar::DateAt, which tst_phase_marks
// checks against Qt's cells), and a click posted as events, so that it arrives while a
// refresh runs.
#pragma once

#include "month_calendar.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTableView>

// The cell of the day grid that shows `day` on the page shown; an empty rectangle when the
// page does not show it.
inline QRect DayCell(const MonthCalendar &calendar, const QDate &day)
{
    const QDate first(calendar.yearShown(), calendar.monthShown(), 1);
    int offset = (first.dayOfWeek() - calendar.firstDayOfWeek() + 7) % 7;
    if (offset == 0)
        offset = 7; // Qt then shows one whole week of the previous month
    const qint64 n = first.addDays(-offset).daysTo(day);
    if (n < 0 || n >= 42)
        return QRect();
    const int firstRow =
        calendar.horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    const int firstColumn =
        calendar.verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    const auto *view = calendar.findChild<QTableView *>();
    return view->visualRect(view->model()->index(firstRow + static_cast<int>(n / 7),
                                                 firstColumn + static_cast<int>(n % 7)));
}

// A left click at `at` in `viewport`, queued as a press and a release.
inline void PostClick(QWidget *viewport, const QPoint &at)
{
    const QPoint global = viewport->mapToGlobal(at);
    QCoreApplication::postEvent(viewport,
                                new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(viewport,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}
