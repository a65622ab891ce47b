// SPDX-License-Identifier: MIT
// The calendar's and the report's colours as they are painted, exactly: the day numbers
// (the month's weekdays black, its weekend dark red, the neighbouring months' days dark
// grey), the selected day and the navigation bar in the selection blue, a phase mark on the
// selected day outlined for the blue, and the report's selected text white on that blue.
// Offscreen platform, es_ES.
#include "calendar_cells.h"
#include "main_window.h"
#include "month_calendar.h"
#include "moon_drawing.h"
#include "phase_days.h"
#include "qt_dates.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>

namespace {

const QColor kGrey(224, 224, 224);
const QColor kBlue(29, 95, 138);
const QColor kDarkRed(176, 0, 0);
const QColor kDarkGrey(85, 85, 85);

// Monday 19 December 2011 10:00: the page of December 2011 from 28 November (Monday first).
struct Shown : ShownWindow
{
    Shown() : ShownWindow(OaDateOf(QDate(2011, 12, 19), QTime(10, 0))) {}
};

int Distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The pixel of `area` that differs most from `background`: the core of the text drawn there.
QColor Ink(const QImage &image, const QRect &area, const QColor &background)
{
    QColor ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Distance(image.pixelColor(x, y), background) > Distance(ink, background))
                ink = image.pixelColor(x, y);
    return ink;
}

// Of the calendar's text colours, the one nearest to `colour`.
QColor NearestInk(const QColor &colour)
{
    QColor nearest;
    for (const QColor &ink : {QColor(Qt::black), kDarkRed, kDarkGrey, QColor(Qt::white)})
        if (!nearest.isValid() || Distance(colour, ink) < Distance(colour, nearest))
            nearest = ink;
    return nearest;
}

} // namespace

class TestCalendarLook : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void dayColours_data();
    void dayColours();
    void navigationBar();
    void markOnSelectedDay();
    void reportSelection();
};

void TestCalendarLook::dayColours_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("background");

    QTest::newRow("Wednesday of the month") << QDate(2011, 12, 14) << QColor(Qt::black) << kGrey;
    QTest::newRow("Friday of the month") << QDate(2011, 12, 16) << QColor(Qt::black) << kGrey;
    QTest::newRow("Saturday of the month") << QDate(2011, 12, 17) << kDarkRed << kGrey;
    QTest::newRow("Sunday of the month") << QDate(2011, 12, 18) << kDarkRed << kGrey;
    QTest::newRow("day of the previous month") << QDate(2011, 11, 30) << kDarkGrey << kGrey;
    QTest::newRow("Saturday of the next month") << QDate(2012, 1, 7) << kDarkGrey << kGrey;
    QTest::newRow("selected day") << QDate(2011, 12, 19) << QColor(Qt::white) << kBlue;
}

void TestCalendarLook::dayColours()
{
    QFETCH(QDate, day);
    QFETCH(QColor, ink);
    QFETCH(QColor, background);
    Shown shown;
    QVERIFY(shown.exposed);
    MonthCalendar *calendar = shown.Calendar();
    const QRect cell = DayCell(*calendar, day);
    QVERIFY(!cell.isEmpty());
    const QImage grid = shown.View()->viewport()->grab().toImage();

    // The colour the cell is given, and the one its digits are drawn in: antialiased thin
    // strokes come near it without always reaching it, but nearer than to any other ink.
    const QModelIndex index = shown.View()->indexAt(cell.center());
    if (day != calendar->selectedDate())
    {
        QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>(), ink);
        QCOMPARE(grid.pixelColor(cell.topLeft() + QPoint(2, 2)), background);
    }
    else
    {
        // The selection: a slight vertical gradient through the blue itself.
        bool blueSeen = false;
        for (int y = cell.top() + 2; y <= cell.bottom() - 2; ++y)
        {
            const QColor pixel = grid.pixelColor(cell.left() + 2, y);
            QVERIFY2(Distance(pixel, background) <= 16, qPrintable(pixel.name()));
            blueSeen = blueSeen || pixel == background;
        }
        QVERIFY(blueSeen);
    }
    const QColor drawn = Ink(grid, cell.adjusted(2, 2, -2, -2), background);
    QVERIFY2(NearestInk(drawn) == ink,
             qPrintable(drawn.name() + QStringLiteral(" for ") + ink.name()));
}

// The navigation bar in the blue, the buttons' text white.
void TestCalendarLook::navigationBar()
{
    Shown shown;
    QVERIFY(shown.exposed);
    auto *bar = shown.Calendar()->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    QVERIFY(bar != nullptr);
    const QImage image = bar->grab().toImage();
    QCOMPARE(image.pixelColor(1, image.height() / 2), kBlue);
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() / 2), kBlue);
    auto *month =
        shown.Calendar()->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    const QImage button = month->grab().toImage();
    QCOMPARE(Ink(button, button.rect(), kBlue), QColor(Qt::white));
}

// A phase mark on the selected day is outlined for the blue behind it, as a mark painted
// on that blue is, not for the grid's grey.
void TestCalendarLook::markOnSelectedDay()
{
    Shown shown;
    QVERIFY(shown.exposed);
    MonthCalendar *calendar = shown.Calendar();
    const QDate marked(2011, 12, 2); // a first quarter
    QTest::mouseClick(shown.View()->viewport(), Qt::LeftButton, {},
                      DayCell(*calendar, marked).center());
    QCOMPARE(calendar->selectedDate(), marked);
    const QRect cell = DayCell(*calendar, marked);
    const QImage grid = shown.View()->viewport()->grab().toImage();
    const QImage drawn = grid.copy(cell);

    // The day's mark, with whatever its event adds, drawn alone on the blue as for each
    // background; compared where the two differ (the outline), on the right third of the
    // cell, where the mark sits and the day number does not.
    const std::vector<PhaseDay> marks = PhaseDaysBetween(marked, marked);
    QCOMPARE(marks.size(), std::size_t{1});
    const PhaseDay mark = marks.front();
    const auto reference = [&cell, &mark](const QColor &behind) {
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(kBlue);
        QPainter painter(&image);
        const QRectF area(QPointF(0, 0), QSizeF(cell.size()));
        MoonDrawing::PaintPhaseMark(painter, area, mark.phase, behind);
        MoonDrawing::PaintEventMark(painter, area, mark.event, behind);
        return image;
    };
    const QImage forBlue = reference(kBlue);
    const QImage forGrey = reference(kGrey);
    int offBlue = 0;
    int offGrey = 0;
    int outline = 0;
    for (int y = 0; y < drawn.height(); ++y)
    {
        for (int x = drawn.width() * 2 / 3; x < drawn.width(); ++x)
        {
            if (forBlue.pixel(x, y) == forGrey.pixel(x, y))
                continue;
            ++outline;
            offBlue += Distance(drawn.pixelColor(x, y), forBlue.pixelColor(x, y));
            offGrey += Distance(drawn.pixelColor(x, y), forGrey.pixelColor(x, y));
        }
    }
    QVERIFY(outline > 0);
    QVERIFY2(offBlue * 4 < offGrey,
             qPrintable(
                 QStringLiteral("%1 vs %2 over %3 pixels").arg(offBlue).arg(offGrey).arg(outline)));
}

// The report's selected text: white on the blue.
void TestCalendarLook::reportSelection()
{
    Shown shown;
    QVERIFY(shown.exposed);
    auto *report = shown.window->findChild<QLabel *>(QStringLiteral("Label2"));
    // A drag from the first line into the middle of the second selects the first whole.
    const QPoint end(report->width() - 3, 3 + report->fontMetrics().lineSpacing() * 3 / 2);
    QTest::mousePress(report, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseMove(report, end);
    QTest::mouseRelease(report, Qt::LeftButton, {}, end);
    QVERIFY(report->hasSelectedText());
    const QImage image = report->grab().toImage();
    // The first line, selected: its highlight and the text on it.
    const QRect line(3, 3, report->width() / 3, 10);
    QCOMPARE(CommonestColour(image, line), kBlue);
    QCOMPARE(Ink(image, line, kBlue), QColor(Qt::white));
}

QTEST_MAIN(TestCalendarLook)
#include "tst_calendar_look.moc"
