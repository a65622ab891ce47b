// SPDX-License-Identifier: MIT
// Every text of the window's labels fits: a text too wide for its label at the window's
// font is drawn in a smaller size of the same font, just small enough, down to 6 pt. Checked
// with each label's own font metrics against its contents, for locales of several scripts
// and directions and for the window's font as well as a wider fallback font.
#include "fitting_label.h"
#include "label_text.h"
#include "main_window.h"
#include "phase_text.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <memory>

using MoonPhase::MakeOaDate;
using MoonPhase::OaDate;

namespace {

const char *const kFittedLabels[] = {"lbl_dia", "lbl_etapa", "Label2"};

// A week of evenings (each weekday, a waning and a waxing Moon), a day of the longest
// lunation and a moment with the caption's widest percentage.
const QList<OaDate> kMoments{
    MakeOaDate(2025, 12, 15, 18, 30, 30), MakeOaDate(2025, 12, 16, 18, 30, 30),
    MakeOaDate(2025, 12, 17, 18, 30, 30), MakeOaDate(2025, 12, 18, 18, 30, 30),
    MakeOaDate(2025, 12, 19, 18, 30, 30), MakeOaDate(2025, 12, 20, 18, 30, 30),
    MakeOaDate(2025, 12, 21, 18, 30, 30), MakeOaDate(2009, 7, 7, 21, 22),
    MakeOaDate(2009, 7, 16, 12),
};

// The label's text for a moment, as the window's refresh writes it.
QString TextFor(const char *label, OaDate moment, const QLocale &locale)
{
    if (qstrcmp(label, "lbl_dia") == 0)
        return DateLine(moment, locale);
    if (qstrcmp(label, "lbl_etapa") == 0)
        return PhaseCaptionOf(moment);
    return PhaseReport(moment, locale);
}

// A window in `locale` whose labels' font is `family`; Arial, the window's font, resolves
// to Liberation Sans on a system that has it.
struct Window
{
    Window(const QLocale &locale, const QString &family)
    {
        QLocale::setDefault(locale);
        window = std::make_unique<frmMain>([] { return MakeOaDate(2025, 12, 19, 10); },
                                           [](const QString &) {});
        for (const char *name : kFittedLabels)
        {
            auto *label = window->findChild<FittingLabel *>(name);
            QFont font = label->preferredFont();
            if (family != QStringLiteral("Liberation Sans"))
                font.setFamily(family);
            label->setPreferredFont(font);
        }
        window->show();
    }
    FittingLabel *Label(const char *name) const { return window->findChild<FittingLabel *>(name); }

    std::unique_ptr<frmMain> window;
};

} // namespace

constexpr int kSkipped = 77; // the test's SKIP_RETURN_CODE

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fit_data();
    void fit();
    void spanishKeepsTheWindowFont();
    void tooLongEvenAtSmallest();
    void indentCounted();
    void tooManyLines();
};

void TestTextFit::initTestCase()
{
    QFont arial(QStringLiteral("Arial"));
    QCOMPARE(QFontInfo(arial).family(), QStringLiteral("Liberation Sans"));
}

void TestTextFit::fit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("family");

    // Right to left with native digits (Arabic, Persian), long weekday names (Finnish,
    // Portuguese, Russian, Azerbaijani), Swahili, German and Spanish.
    for (const char *locale :
         {"es_ES", "ar_EG", "fa_IR", "fi_FI", "pt_PT", "ru_RU", "de_DE", "sw_KE", "en_US", "az_AZ"})
    {
        for (const char *family : {"Liberation Sans", "DejaVu Sans"})
            QTest::addRow("%s %s", locale, family) << locale << family;
    }
}

void TestTextFit::fit()
{
    QFETCH(QString, locale);
    QFETCH(QString, family);

    const QLocale regional(locale);
    const Window window(regional, family);
    for (const char *name : kFittedLabels)
    {
        FittingLabel *label = window.Label(name);
        QCOMPARE(QFontInfo(label->font()).family(), family);
        const double preferred = label->preferredFont().pointSizeF();
        for (const OaDate moment : kMoments)
        {
            const QString text = TextFor(name, moment, regional);
            label->setText(text);
            const QString where = QStringLiteral("%1 at %2 pt: %3")
                                      .arg(QLatin1String(name))
                                      .arg(label->font().pointSizeF())
                                      .arg(text);
            QCOMPARE(label->text(), text); // whole, never elided
            const double size = label->font().pointSizeF();
            QVERIFY2(size >= FittingLabel::kSmallestPointSize && size <= preferred,
                     qPrintable(where));
            QCOMPARE(label->font().family(), label->preferredFont().family());
            QCOMPARE(label->font().bold(), label->preferredFont().bold());
            if (size == FittingLabel::kSmallestPointSize && !label->Fits(text, label->font()))
                continue; // too long even at the smallest size: see tooLongEvenAtSmallest
            QVERIFY2(DrawnWhole(*label), qPrintable(where));
            // Just small enough: the next size up does not fit.
            if (size < preferred)
            {
                QFont larger = label->font();
                larger.setPointSizeF(size + FittingLabel::kPointStep);
                QVERIFY2(!label->Fits(text, larger), qPrintable(where));
                // And by the independent measure: at that size the label would cut it.
                const QFont chosen = label->font();
                label->setFont(larger);
                const bool wouldBeWhole = DrawnWhole(*label);
                label->setFont(chosen);
                QVERIFY2(!wouldBeWhole, qPrintable(where));
            }
        }
    }
}

void TestTextFit::spanishKeepsTheWindowFont()
{
    // With the window's own font every Spanish text is drawn at 8.25 pt: the date line on
    // the widest weekday, every caption and report over two years of evenings.
    const QLocale spanish(QStringLiteral("es_ES"));
    const Window window(spanish, QStringLiteral("Liberation Sans"));
    const OaDate start = MakeOaDate(2025, 1, 1, 23, 59, 58);
    for (int step = 0; step < 534; ++step)
    {
        const OaDate moment = start + step * 1.37;
        for (const char *name : kFittedLabels)
        {
            FittingLabel *label = window.Label(name);
            label->setText(TextFor(name, moment, spanish));
            QVERIFY2(label->font().pointSizeF() == 8.25,
                     qPrintable(QLatin1String(name) + QStringLiteral(": ") + label->text()));
            QVERIFY2(DrawnWhole(*label), qPrintable(label->text()));
        }
    }
}

void TestTextFit::tooLongEvenAtSmallest()
{
    // A text wider than the label at 6 pt keeps 6 pt and stays on one line, cut at the
    // edges, rather than wrapping into a second line that the label cannot show; the text
    // itself is kept whole. The next text that fits wraps again as the label's own would.
    const Window window(QLocale(QStringLiteral("es_ES")), QStringLiteral("Liberation Sans"));
    FittingLabel *label = window.Label("lbl_dia");
    QVERIFY(label->wordWrap());
    const QString text = QStringLiteral("miércoles miércoles miércoles 31/12/2025");
    label->setText(text);
    QCOMPARE(label->font().pointSizeF(), FittingLabel::kSmallestPointSize);
    QCOMPARE(label->text(), text);
    QVERIFY(!label->Fits(text, label->font()));
    QVERIFY(!label->wordWrap());

    label->setText(QStringLiteral("lunes 15/12/2025"));
    QCOMPARE(label->font().pointSizeF(), 8.25);
    QVERIFY(label->wordWrap());
}

// A framed label with no indent set indents its text by half an "x" on its aligned side
// (QLabel's documented rule). A text that fits the contents only without that indent is
// drawn smaller; one that fits with it keeps the preferred size, however close it comes.
void TestTextFit::indentCounted()
{
    FittingLabel label;
    label.setFrameStyle(QFrame::Box | QFrame::Plain);
    label.setLineWidth(1);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.resize(200, 40);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    label.setPreferredFont(font);
    QCOMPARE(label.indent(), -1);
    QCOMPARE(label.frameWidth(), 1);
    const int indent = QFontMetrics(font, &label).horizontalAdvance(u'x') / 2;
    QVERIFY(indent >= 2);
    const int room = label.contentsRect().width() - indent;

    // Texts whose whole width falls just inside the room, and just beyond it but inside the
    // contents.
    const QFontMetricsF metrics(font, &label);
    QString inside;
    QString beyond;
    for (int wide = 1; wide < 60; ++wide)
    {
        for (int narrow = 0; narrow < 12; ++narrow)
        {
            const QString text = QString(wide, u'a') + QString(narrow, u'i');
            const auto width = static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
            if (inside.isEmpty() && width <= room && width > room - indent)
                inside = text;
            if (beyond.isEmpty() && width > room && width <= room + indent)
                beyond = text;
        }
    }
    QVERIFY(!inside.isEmpty() && !beyond.isEmpty());

    label.setText(inside);
    QCOMPARE(label.font().pointSizeF(), 8.25);
    label.setText(beyond);
    QVERIFY2(label.font().pointSizeF() < 8.25, qPrintable(beyond));
}

// Lines that are each short enough but together taller than the label: a smaller size.
void TestTextFit::tooManyLines()
{
    FittingLabel label;
    label.setFrameStyle(QFrame::Box | QFrame::Plain);
    label.setLineWidth(1);
    label.setWordWrap(true);
    label.resize(200, 30);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    label.setPreferredFont(font);
    label.setText(QStringLiteral("uno"));
    QCOMPARE(label.font().pointSizeF(), 8.25);
    label.setText(QStringLiteral("uno\r\ndos\r\ntres\r\ncuatro"));
    QVERIFY(label.font().pointSizeF() < 8.25);
}

// The fonts the rows measure. Without one of them the test is reported as skipped
// (CTest's SKIP_RETURN_CODE), never as passed.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    for (const QString &family : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
    {
        if (QFontInfo(QFont(family)).family() != family)
        {
            std::fprintf(stderr, "SKIP: %s is not installed\n", qPrintable(family));
            return kSkipped;
        }
    }
    TestTextFit test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_text_fit.moc"
