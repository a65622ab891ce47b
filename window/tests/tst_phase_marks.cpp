// SPDX-License-Identifier: MIT
// The Moon in the window: the phase marks of the calendar with their tooltips, the mark
// symbols, and the window icon drawn from the phase angle. Offscreen platform, es_ES.
#include "calendar_cells.h"
#include "main_window.h"
#include "month_calendar.h"
#include "moon_drawing.h"
#include "phase_icon.h"
#include "qt_dates.h"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <memory>
#include <numbers>

using MoonPhase::OaDate;

namespace {

// 19 December 2011 10:00: the page of December 2011 holds a first quarter (2nd), a full
// moon (10th), a last quarter (18th), a new moon (24th) and a first quarter on 1 January.
const OaDate kNow = OaDateOf(QDate(2011, 12, 19), QTime(10, 0));

// How far the icon's lit share may stray from the illumination: the antialiased edge of
// a 128-pixel disc is worth well under one percent.
constexpr double kLitShareTolerance = 0.01;

// Lit and unlit share of a drawn Moon: each pixel counts with its coverage (alpha) and
// its place between the unlit and the lit colour.
struct LitMeasure
{
    double share = 0.0;    // lit area over disc area
    double centroid = 0.0; // mean x of the lit area, relative to the image's centre
};

LitMeasure MeasureLit(const QImage &image, const QRect &area)
{
    const QColor lit = MoonDrawing::kLit;
    const QColor unlit = MoonDrawing::kUnlit;
    double litArea = 0.0;
    double discArea = 0.0;
    double litMoment = 0.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
    {
        for (int x = area.left(); x <= area.right(); ++x)
        {
            const QColor pixel = image.pixelColor(x, y);
            const auto alpha = static_cast<double>(pixel.alphaF());
            if (alpha <= 0.0)
                continue;
            const double t = std::clamp(
                static_cast<double>((pixel.redF() - unlit.redF()) / (lit.redF() - unlit.redF())),
                0.0, 1.0);
            discArea += alpha;
            litArea += alpha * t;
            litMoment += alpha * t * (x + 0.5 - (area.left() + area.width() / 2.0));
        }
    }
    LitMeasure measure;
    measure.share = discArea > 0.0 ? litArea / discArea : 0.0;
    measure.centroid = litArea > 0.0 ? litMoment / litArea : 0.0;
    return measure;
}

double IlluminatedShare(double phaseAngle)
{
    return (1.0 - std::cos(phaseAngle * std::numbers::pi / 180.0)) / 2.0;
}

struct Shown
{
    explicit Shown(OaDate now = kNow)
    {
        QLocale::setDefault(QLocale(QStringLiteral("es_ES")));
        window = std::make_unique<frmMain>([now] { return now; }, [](const QString &) {});
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
    }
    MonthCalendar *Calendar() const { return window->findChild<MonthCalendar *>("Calendar1"); }
    QTableView *View() const { return Calendar()->findChild<QTableView *>(); }
    // The centre of the cell that shows `day` on the current page.
    QPoint CellOf(const QDate &day) const { return DayCell(*Calendar(), day).center(); }
    QString ToolTipAt(const QPoint &pos) const
    {
        QToolTip::hideText(); // hides after a short delay
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("tooltip stays");
        QWidget *viewport = View()->viewport();
        QHelpEvent help(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
        QCoreApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    std::unique_ptr<frmMain> window;
    bool exposed = false;
};

// The model column of the first weekday: 1 behind a week-number column, else 0.
int FirstDayColumn(const MonthCalendar *calendar)
{
    return calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
}

} // namespace

class TestPhaseMarks : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        QToolTip::hideText();
        QLocale::setDefault(QLocale::c());
    }

    void iconLitShare_data();
    void iconLitShare();
    void iconSizes();
    void windowIconFollowsRefresh();
    void menuIconShowsTheSamePicture();
    void markSymbols_data();
    void markSymbols();
    void cellDates();
    void pageMarks_data();
    void pageMarks();
    void marksArePainted();
    void toolTips();
};

void TestPhaseMarks::iconLitShare_data()
{
    QTest::addColumn<float>("angle");

    for (const float angle : {-0.001F, 0.0F, 15.0F, 45.0F, 60.0F, 90.0F, 120.0F, 150.0F, 179.0F,
                              180.0F, 210.0F, 240.0F, 270.0F, 300.0F, 345.0F, 363.7F})
        QTest::newRow(qPrintable(QString::number(angle))) << angle;
}

void TestPhaseMarks::iconLitShare()
{
    QFETCH(float, angle);
    const QImage image = PhaseIconImage(angle, 128);
    QCOMPARE(image.size(), QSize(128, 128));

    const LitMeasure measured = MeasureLit(image, image.rect());
    const double expected = IlluminatedShare(angle);
    qInfo("angle %7.3f: lit share %.4f, illumination %.4f", static_cast<double>(angle),
          measured.share, expected);
    QVERIFY2(std::fabs(measured.share - expected) <= kLitShareTolerance,
             qPrintable(QStringLiteral("want %1, got %2").arg(expected).arg(measured.share)));
    // Lit on the right while waxing, on the left from 180 degrees on.
    if (expected > 0.02 && expected < 0.98)
        QVERIFY(angle < 180.0F ? measured.centroid > 0.0 : measured.centroid < 0.0);
    // The disc fills the square; outside it the image is transparent.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(127, 127).alpha(), 0);
    QCOMPARE(image.pixelColor(64, 1).alpha(), 255);
    QCOMPARE(image.pixelColor(1, 64).alpha(), 255);
}

void TestPhaseMarks::iconSizes()
{
    const QIcon icon = PhaseIcon(90.0F);
    QCOMPARE(icon.availableSizes(),
             (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    QVERIFY(PhaseIconImage(90.0F, 0).isNull());
}

void TestPhaseMarks::windowIconFollowsRefresh()
{
    Shown shown;
    QVERIFY(shown.exposed);
    const auto iconOf = [&shown] {
        const QImage icon = shown.window->windowIcon().pixmap(64, 64).toImage();
        return MeasureLit(icon, icon.rect());
    };
    // Waning at start (29 %), lit on the left.
    LitMeasure measured = iconOf();
    double illumination = static_cast<double>(MoonPhase::Illumination(kNow)) / 100.0;
    QVERIFY(std::fabs(measured.share - illumination) <= 2.0 * kLitShareTolerance);
    QVERIFY(measured.centroid < 0.0);
    // A pick of 2 December 2011 describes 3 December 00:00, waxing: lit on the right.
    shown.Calendar()->setCurrentPage(2011, 12);
    QTest::mouseClick(shown.View()->viewport(), Qt::LeftButton, {},
                      shown.CellOf(QDate(2011, 12, 2)));
    const OaDate picked = OaDateOf(QDate(2011, 12, 3));
    QCOMPARE(shown.window->WorkDateValue(), picked);
    measured = iconOf();
    illumination = static_cast<double>(MoonPhase::Illumination(picked)) / 100.0;
    QVERIFY(std::fabs(measured.share - illumination) <= 2.0 * kLitShareTolerance);
    QVERIFY(measured.centroid > 0.0);
}

void TestPhaseMarks::menuIconShowsTheSamePicture()
{
    // The static icon of the menus is the window icon's picture at 120 degrees.
    Shown shown; // registers the window's resources
    QVERIFY(shown.exposed);
    const QImage menuIcon(QStringLiteral(":/icons/moon.png"));
    QCOMPARE(menuIcon.size(), QSize(32, 32));
    const QImage drawn = PhaseIconImage(120.0F, 32);
    const LitMeasure menu = MeasureLit(menuIcon, menuIcon.rect());
    const LitMeasure window = MeasureLit(drawn, drawn.rect());
    QVERIFY2(std::fabs(menu.share - window.share) <= 0.03,
             qPrintable(QStringLiteral("menu %1, window %2").arg(menu.share).arg(window.share)));
    QVERIFY(menu.centroid > 0.0);
    QCOMPARE(menuIcon.pixelColor(16, 16).rgb(), MoonDrawing::kLit.rgb());
    QCOMPARE(menuIcon.pixelColor(4, 16).rgb(), MoonDrawing::kUnlit.rgb());
    QCOMPARE(menuIcon.pixelColor(0, 0).alpha(), 0);
}

void TestPhaseMarks::markSymbols_data()
{
    QTest::addColumn<MoonPhase::PhaseCode>("phase");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("leftLit");
    QTest::addColumn<bool>("rightLit");

    const QColor light(224, 224, 224);
    const QColor dark(30, 30, 30);
    for (const auto &[name, background] : {std::pair{"light", light}, std::pair{"dark", dark}})
    {
        QTest::addRow("new moon, %s", name)
            << MoonPhase::PhaseCode{0} << background << false << false;
        QTest::addRow("first quarter, %s", name)
            << MoonPhase::PhaseCode{1} << background << false << true;
        QTest::addRow("full moon, %s", name)
            << MoonPhase::PhaseCode{2} << background << true << true;
        QTest::addRow("last quarter, %s", name)
            << MoonPhase::PhaseCode{3} << background << true << false;
    }
}

void TestPhaseMarks::markSymbols()
{
    QFETCH(MoonPhase::PhaseCode, phase);
    QFETCH(QColor, background);
    QFETCH(bool, leftLit);
    QFETCH(bool, rightLit);

    // A day cell at four times its usual size, so each half of the symbol has pixels that
    // are neither edge nor outline.
    QImage cell(148, 84, QImage::Format_ARGB32_Premultiplied);
    cell.fill(background);
    {
        QPainter painter(&cell);
        MoonDrawing::PaintPhaseMark(painter, QRectF(cell.rect()), phase, background);
    }
    // The symbol's bounding box: every pixel that differs from the background.
    QRect box;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (cell.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
    QVERIFY(!box.isEmpty());
    // It keeps to the right edge and leaves the middle, where the day number is, free.
    QVERIFY(box.left() > cell.width() * 2 / 3);
    QVERIFY(box.height() < cell.height() / 2);

    const QPoint centre = box.center();
    const int reach = box.width() / 4;
    const auto isLit = [&cell](QPoint at) {
        return cell.pixelColor(at).red() >
               (MoonDrawing::kLit.red() + MoonDrawing::kUnlit.red()) / 2;
    };
    QCOMPARE(isLit(centre - QPoint(reach, 0)), leftLit);
    QCOMPARE(isLit(centre + QPoint(reach, 0)), rightLit);
    // The outline stands out from the background: lighter on dark, darker on light.
    const QColor rim = cell.pixelColor(box.left() + 1, centre.y());
    QVERIFY2(std::abs(rim.lightness() - background.lightness()) > 80,
             qPrintable(QStringLiteral("rim %1 on %2").arg(rim.name(), background.name())));
}

void TestPhaseMarks::cellDates()
{
    Shown shown;
    QVERIFY(shown.exposed);
    MonthCalendar *calendar = shown.Calendar();
    QAbstractItemModel *model = shown.View()->model();
    for (const auto &[year, month] :
         {std::pair{2011, 12}, std::pair{2012, 1}, std::pair{1582, 10}, std::pair{2012, 10}})
    {
        calendar->setCurrentPage(year, month);
        int ofMonth = 0;
        for (int row = 1; row < model->rowCount(); ++row)
        {
            for (int column = FirstDayColumn(calendar); column < model->columnCount(); ++column)
            {
                const QModelIndex index = model->index(row, column);
                const QDate day = calendar->DateAt(shown.View()->visualRect(index).center());
                QCOMPARE(day.day(), model->data(index).toInt());
                if (day.month() == month)
                    ++ofMonth;
            }
        }
        QCOMPARE(ofMonth, QDate(year, month, 1).daysInMonth());
    }
    // No day in the header row, nor in the week-number column where there is one.
    QVERIFY(!calendar->DateAt(shown.View()->visualRect(model->index(0, 3)).center()).isValid());
    if (FirstDayColumn(calendar) == 1)
        QVERIFY(!calendar->DateAt(shown.View()->visualRect(model->index(3, 0)).center()).isValid());
}

void TestPhaseMarks::pageMarks_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("marked");

    QTest::newRow("December 2011") << 2011 << 12 << 5;
    // Offered from 18 January 100 and up to 1 December 9999 only.
    QTest::newRow("first offered month") << 100 << 1 << 2;
    QTest::newRow("October 1582") << 1582 << 10 << 4;
    QTest::newRow("last offered month") << 9999 << 12 << 0;
}

void TestPhaseMarks::pageMarks()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, marked);
    Shown shown;
    QVERIFY(shown.exposed);
    MonthCalendar *calendar = shown.Calendar();
    calendar->setCurrentPage(year, month);

    // Every day shown that has a phase within the offered days carries it, and no other.
    const std::vector<PhaseDay> &marks = calendar->PageMarks();
    QAbstractItemModel *model = shown.View()->model();
    int shownMarks = 0;
    for (int row = 1; row < model->rowCount(); ++row)
    {
        for (int column = FirstDayColumn(calendar); column < model->columnCount(); ++column)
        {
            const QDate day =
                calendar->DateAt(shown.View()->visualRect(model->index(row, column)).center());
            const bool offered = day >= MonthCalendar::kFirstDay && day <= MonthCalendar::kLastDay;
            const std::vector<PhaseDay> expected =
                offered ? PhaseDaysBetween(day, day) : std::vector<PhaseDay>{};
            const auto count = std::count_if(marks.begin(), marks.end(),
                                             [&day](const PhaseDay &m) { return m.day == day; });
            QCOMPARE(static_cast<std::size_t>(count), expected.size());
            shownMarks += static_cast<int>(count);
        }
    }
    QCOMPARE(shownMarks, marked);
    for (const PhaseDay &mark : marks)
        QVERIFY(mark.day >= MonthCalendar::kFirstDay && mark.day <= MonthCalendar::kLastDay);
}

void TestPhaseMarks::marksArePainted()
{
    Shown shown;
    QVERIFY(shown.exposed);
    const QImage grid = shown.View()->viewport()->grab().toImage();
    const auto litPixels = [&](const QDate &day) {
        const QRect cell = DayCell(*shown.Calendar(), day);
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (QColor(grid.pixel(x, y)) == MoonDrawing::kLit)
                    ++count;
        return count;
    };
    QVERIFY(litPixels(QDate(2011, 12, 10)) > 0); // full moon
    QVERIFY(litPixels(QDate(2012, 1, 1)) > 0);   // first quarter, a grey day of January
    QCOMPARE(litPixels(QDate(2011, 12, 11)), 0);
}

void TestPhaseMarks::toolTips()
{
    Shown shown;
    QVERIFY(shown.exposed);
    QCOMPARE(shown.ToolTipAt(shown.CellOf(QDate(2011, 12, 24))),
             QStringLiteral("Luna nueva 24/12/2011 18:07:29"));
    QCOMPARE(shown.ToolTipAt(shown.CellOf(QDate(2012, 1, 1))),
             QStringLiteral("Cuarto creciente 1/1/2012 6:15:48"));
    QCOMPARE(shown.ToolTipAt(shown.CellOf(QDate(2011, 12, 23))), QString());
    // After a page turn the new page's days.
    shown.Calendar()->setCurrentPage(2012, 1);
    QCOMPARE(shown.ToolTipAt(shown.CellOf(QDate(2012, 1, 9))),
             QStringLiteral("Luna llena 9/1/2012 7:31:16"));
    QCOMPARE(shown.ToolTipAt(shown.CellOf(QDate(2011, 12, 24))), QString()); // not shown now
}

QTEST_MAIN(TestPhaseMarks)
#include "tst_phase_marks.moc"
