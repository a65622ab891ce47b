// SPDX-License-Identifier: MIT
// Helpers the window tests share: the day grid, where a day sits on the calendar's page,
// worked out as Qt lays the grid out (independently of MonthCalendar::DateAt, which
// tst_phase_marks checks against Qt's cells), a click posted as events, so that it arrives
// while a refresh runs, the commonest colour of a region, and a shown window with a
// fixed clock.
#pragma once

#include "main_window.h"
#include "month_calendar.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>

#include <memory>
#include <tuple>
#include <utility>

// The calendar's day grid, by the name QCalendarWidget gives it.
inline QTableView *DayGrid(const QCalendarWidget &calendar)
{
    return calendar.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
}

// The model column of the first weekday: 1 behind a week-number column, else 0.
inline int FirstDayColumn(const QCalendarWidget &calendar)
{
    return calendar.verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
}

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
    const auto *view = DayGrid(calendar);
    return view->visualRect(view->model()->index(
        firstRow + static_cast<int>(n / 7), FirstDayColumn(calendar) + static_cast<int>(n % 7)));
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

// The colour most pixels of `region` have (the lowest of equal counts): the background
// of what is drawn there.
inline QColor CommonestColour(const QImage &image, const QRect &region)
{
    QHash<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most || (it.value() == most && it.key() < commonest))
            std::tie(commonest, most) = std::pair(it.key(), it.value());
    return QColor::fromRgb(commonest);
}

// A window shown with a fixed clock reading and `locale` as the default locale; an error
// that ends a response is ignored (the tests that use it expect none).
struct ShownWindow
{
    explicit ShownWindow(MoonPhase::OaDate now, const QString &locale = QStringLiteral("es_ES"))
    {
        QLocale::setDefault(QLocale(locale));
        window = std::make_unique<frmMain>([now] { return now; }, [](const QString &) {});
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
    }
    MonthCalendar *Calendar() const { return window->findChild<MonthCalendar *>("Calendar1"); }
    QTableView *View() const { return DayGrid(*Calendar()); }

    std::unique_ptr<frmMain> window;
    bool exposed = false;
};
