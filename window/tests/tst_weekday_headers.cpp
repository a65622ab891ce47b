// SPDX-License-Identifier: MIT
// The calendar's weekday headers in every locale: distinct, never elided, the short names
// where they fit. Measured with the header cells of the shown window.
#include "calendar_cells.h"
#include "main_window.h"
#include "month_calendar.h"
#include "weekday_headers.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Reaches the delegate's protected initStyleOption, through which it gives the style the
// text to paint.
struct DelegateAccess : WeekdayHeaderDelegate
{
    static auto InitStyleOption() { return &DelegateAccess::initStyleOption; }
};

// The header texts of a shown window's calendar, Monday first, and the room each has.
struct Headers
{
    explicit Headers(const QLocale &locale)
    {
        QLocale::setDefault(locale);
        window = std::make_unique<frmMain>([] { return MoonPhase::MakeOaDate(2025, 12, 19, 10); },
                                           [](const QString &) {});
        window->show();
        view = window->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        delegate = dynamic_cast<WeekdayHeaderDelegate *>(view->itemDelegateForRow(0));
    }

    // The option the view paints the header cell of column `column` with.
    QStyleOptionViewItem Option(int column) const
    {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.rect = view->visualRect(view->model()->index(0, column));
        return option;
    }
    // The text the header delegate hands the style for the header cell of `column`, the
    // text the row paints.
    QString PaintedText(int column) const
    {
        QStyleOptionViewItem option = Option(column);
        (delegate->*DelegateAccess::InitStyleOption())(&option, view->model()->index(0, column));
        return option.text;
    }
    // The weekday Qt's own calendar model puts in `column`: the day whose short name the
    // model gives that header cell (the names of the locales tested are distinct).
    Qt::DayOfWeek ModelDay(int column) const
    {
        const QString modelText = view->model()->index(0, column).data(Qt::DisplayRole).toString();
        const QLocale locale = view->locale();
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
            if (locale.dayName(day, QLocale::ShortFormat) == modelText)
                return static_cast<Qt::DayOfWeek>(day);
        return static_cast<Qt::DayOfWeek>(0);
    }
    // The width the style leaves for a cell's text before it elides.
    int TextWidth(int column) const
    {
        const int margin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        return Option(column).rect.width() - 2 * margin;
    }

    std::unique_ptr<frmMain> window;
    QTableView *view = nullptr;
    WeekdayHeaderDelegate *delegate = nullptr;
};

bool Distinct(QStringList texts)
{
    texts.removeDuplicates();
    return texts.size() == 7;
}

} // namespace

Q_DECLARE_METATYPE(QLocale::FormatType)

class TestWeekdayHeaders : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void shownHeaders_data();
    void shownHeaders();
    void everyLocale();
    void followsTheScript();
    void choices_data();
    void choices();
};

void TestWeekdayHeaders::shownHeaders_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected"); // empty: the locale's short or narrow names
    QTest::addColumn<QLocale::FormatType>("form");

    // Monday first, Sunday first and Saturday first.
    QTest::newRow("Spanish keeps its short names")
        << "es_ES" << QStringList() << QLocale::ShortFormat;
    QTest::newRow("English, Sunday first") << "en_US" << QStringList() << QLocale::ShortFormat;
    // Arabic's short names are wider than the cells with the fonts installed here.
    QTest::newRow("Arabic, right to left, Saturday first")
        << "ar_EG" << QStringList() << QLocale::NarrowFormat;
    QTest::newRow("Swahili drops the shared Juma")
        << "sw_KE" << QStringList{"tatu", "nne", "tano", "Alhami", "Ijumaa", "mosi", "pili"}
        << QLocale::ShortFormat;
}

void TestWeekdayHeaders::shownHeaders()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    QFETCH(QLocale::FormatType, form);

    const Headers headers{QLocale(locale)};
    QVERIFY(headers.delegate != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(headers.window.get()));
    const QLocale regional(locale);
    QStringList shown;
    QStringList shortNames;
    const auto *calendar = headers.window->findChild<MonthCalendar *>("Calendar1");
    // Behind a week-number column, where there is one.
    const int firstColumn = FirstDayColumn(*calendar);
    for (int column = firstColumn; column < firstColumn + 7; ++column)
    {
        // The column's weekday as Qt's model lays the grid out, and the text painted there.
        const Qt::DayOfWeek day = headers.ModelDay(column);
        QVERIFY2(day >= Qt::Monday, qPrintable(QString::number(column)));
        const QStyleOptionViewItem option = headers.Option(column);
        const QString text = headers.PaintedText(column);
        QCOMPARE(text, headers.delegate->HeaderText(day, option));
        QVERIFY2(QFontMetricsF(option.font, headers.view).horizontalAdvance(text) <=
                     headers.TextWidth(column),
                 qPrintable(text));
        shown << text;
        shortNames << (form == QLocale::ShortFormat ? regional.dayName(day, form)
                                                    : regional.standaloneDayName(day, form));
    }
    QVERIFY2(Distinct(shown), qPrintable(shown.join(u' ')));
    if (expected.isEmpty())
    {
        QCOMPARE(shown, shortNames);
    }
    else
    {
        // Monday first in this comparison, whatever the first day of the week.
        QStringList mondayFirst;
        for (int day = 1; day <= 7; ++day)
            mondayFirst << headers.delegate->HeaderText(static_cast<Qt::DayOfWeek>(day),
                                                        headers.Option(1));
        QCOMPARE(mondayFirst, expected);
    }
}

void TestWeekdayHeaders::followsTheScript()
{
    // Two locales of one name: Serbian in Cyrillic and in Latin letters.
    const QLocale cyrillic(QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia);
    const QLocale latin(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
    QCOMPARE(cyrillic.name(), latin.name());
    const Headers headers{cyrillic};
    auto *calendar = headers.window->findChild<MonthCalendar *>("Calendar1");
    const QStyleOptionViewItem option = headers.Option(1);
    for (const QLocale &locale : {cyrillic, latin})
    {
        calendar->setLocale(locale);
        QCOMPARE(headers.delegate->HeaderText(Qt::Monday, option),
                 locale.dayName(Qt::Monday, QLocale::ShortFormat));
    }
}

void TestWeekdayHeaders::everyLocale()
{
    // One window gives the cells' width and font; the texts depend on nothing else.
    const Headers headers{QLocale(QStringLiteral("es_ES"))};
    QVERIFY(QTest::qWaitForWindowExposed(headers.window.get()));
    const int width = headers.TextWidth(1);
    QVERIFY(width > 10);
    const QFontMetricsF metrics(headers.view->font(), headers.view);
    const auto fits = [&](const QString &text) { return metrics.horizontalAdvance(text) <= width; };

    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : locales)
    {
        const QStringList texts = WeekdayHeaderTexts(locale, fits);
        const QString where = locale.bcp47Name() + QStringLiteral(": ") + texts.join(u' ');
        QCOMPARE(texts.size(), 7);
        QVERIFY2(Distinct(texts), qPrintable(where));
        QVERIFY2(std::all_of(texts.begin(), texts.end(), fits), qPrintable(where));
        QVERIFY2(!std::any_of(texts.begin(), texts.end(),
                              [](const QString &text) { return text.contains(u'\u2026'); }),
                 qPrintable(where));
        // Cut at whole characters: no mark or half of a surrogate pair left at either end.
        for (const QString &text : texts)
        {
            const QChar::Category first = text.front().category();
            QVERIFY2(first != QChar::Mark_NonSpacing && first != QChar::Mark_SpacingCombining &&
                         !text.front().isLowSurrogate() && !text.back().isHighSurrogate(),
                     qPrintable(where));
        }
        bool shortNamesFit = true;
        QStringList shortNames;
        for (int day = 1; day <= 7; ++day)
        {
            shortNames << locale.dayName(day, QLocale::ShortFormat);
            shortNamesFit = shortNamesFit && fits(shortNames.back());
        }
        if (shortNamesFit && Distinct(shortNames))
            QCOMPARE(texts, shortNames);
    }
}

void TestWeekdayHeaders::choices_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("room"); // characters that fit a cell
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("short names fit")
        << "en_US" << 3 << QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QTest::newRow("narrow names when distinct")
        << "ak_GH" << 1 << QStringList{"D", "B", "W", "Y", "F", "M", "K"};
    QTest::newRow("cut short names when narrow ones repeat")
        << "en_US" << 2 << QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    QTest::newRow("a beginning shared by three is kept when it is one letter")
        << "pt_PT" << 5
        << QStringList{"segun", "terça", "quart", "quint", "sexta", "sábad", "domin"};
    QTest::newRow("numbers when nothing else tells them apart")
        << "en_US" << 1 << QStringList{"1", "2", "3", "4", "5", "6", "7"};
}

void TestWeekdayHeaders::choices()
{
    QFETCH(QString, locale);
    QFETCH(int, room);
    QFETCH(QStringList, expected);

    // Room counted in characters, so the rows do not depend on a font.
    const auto fits = [room](const QString &text) { return text.size() <= room; };
    QCOMPARE(WeekdayHeaderTexts(QLocale(locale), fits), expected);
}

QTEST_MAIN(TestWeekdayHeaders)
#include "tst_weekday_headers.moc"
