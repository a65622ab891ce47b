// SPDX-License-Identifier: MIT
// The window on a screen of 144 logical DPI with Qt's scaling off (fonts enlarged alone)
// that is smaller than the window: twips become pixels at that DPI, the texts fit, and the
// window's top-left corner stays on the screen's available area. The screen is the
// offscreen platform's, described by a configuration file written before the application
// starts.
#include "label_text.h"
#include "main_window.h"
#include "month_calendar.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using MoonPhase::MakeOaDate;

namespace {

// Where the screen's available area lies, and its size: smaller than the 468 x 489 window.
const QRect kScreen(1000, 500, 400, 300);

} // namespace

class TestWindowScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { window.reset(); }
    void screen();
    void size();
    void layout_data();
    void layout();
    void textsFit();
    void calendarShowsSixWeeks();
    void topLeftOnTheScreen();

private:
    std::unique_ptr<frmMain> window;
};

void TestWindowScreen::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("es_ES")));
    window = std::make_unique<frmMain>([] { return MakeOaDate(2025, 12, 17, 18, 30, 30); },
                                       [](const QString &) {});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWindowScreen::screen()
{
    const QScreen *screen = window->screen();
    QCOMPARE(screen->availableGeometry(), kScreen);
    QCOMPARE(window->logicalDpiX(), 144);
    QCOMPARE(window->logicalDpiY(), 144);
    QCOMPARE(screen->devicePixelRatio(), 1.0);
}

void TestWindowScreen::size()
{
    // 4680 x 4890 twips at 144 DPI.
    QCOMPARE(window->size(), QSize(468, 489));
    QCOMPARE(window->minimumSize(), window->size());
    QCOMPARE(window->maximumSize(), window->size());
}

void TestWindowScreen::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    // Twips at 144 DPI, ten to the pixel; half pixels of an edge round up.
    // clang-format off
    QTest::newRow("Calendar1") << "Calendar1" << QRect( 15, 240, 435, 242); // 150, 2400, 4350, 2415
    QTest::newRow("lbl_dia")   << "lbl_dia"   << QRect( 15,   8, 195,  25); // 150,   75, 1950,  255
    QTest::newRow("lbl_etapa") << "lbl_etapa" << QRect(233,   8, 217,  25); // 2325,  75, 2175,  255
    QTest::newRow("Label2")    << "Label2"    << QRect( 15,  45, 435, 189); // 150,  450, 4350, 1890
    // clang-format on
}

void TestWindowScreen::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QCOMPARE(window->findChild<QWidget *>(name)->geometry(), pixels);
}

void TestWindowScreen::textsFit()
{
    for (const char *name : {"lbl_dia", "lbl_etapa", "Label2"})
    {
        const auto *label = window->findChild<QLabel *>(name);
        QVERIFY2(!label->text().isEmpty(), name);
        QVERIFY2(DrawnWhole(*label), qPrintable(label->text()));
    }
}

void TestWindowScreen::calendarShowsSixWeeks()
{
    const auto *view = window->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    const QAbstractItemModel *model = view->model();
    const QRect lastCell =
        view->visualRect(model->index(model->rowCount() - 1, model->columnCount() - 1));
    QVERIFY(lastCell.isValid());
    QVERIFY2(lastCell.bottom() < view->viewport()->height(),
             qPrintable(QStringLiteral("last week ends at %1 of %2")
                            .arg(lastCell.bottom())
                            .arg(view->viewport()->height())));
}

void TestWindowScreen::topLeftOnTheScreen()
{
    // Too large to centre: it hangs from the top-left corner of the available area.
    QCOMPARE(window->frameGeometry().topLeft(), kScreen.topLeft());
}

int main(int argc, char *argv[])
{
    // The platform reads its screens and the DPI when the application starts.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QStringLiteral(R"({"screens": [{"name": "small", "x": %1, "y": %2, "width": %3,)"
                              R"( "height": %4, "logicalDpi": 144, "logicalBaseDpi": 96,)"
                              R"( "dpr": 1}]})")
                   .arg(kScreen.x())
                   .arg(kScreen.y())
                   .arg(kScreen.width())
                   .arg(kScreen.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "144");

    QApplication app(argc, argv);
    TestWindowScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_screen.moc"
