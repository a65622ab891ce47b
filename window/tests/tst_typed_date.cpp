// SPDX-License-Identifier: MIT
// The typed-date field of the day grid, key by key: which keys open it (digits of any
// script and the keypad's, never a letter or a dot, and never Qt's own date editor), keypad
// Enter, Escape, leaving it, the text selected after a refusal, where it sits among the
// widgets, and keys typed after Return reaching the grid in order. Offscreen, es_ES.
#include "main_window.h"
#include "month_calendar.h"
#include "qt_dates.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

using MoonPhase::OaDate;

namespace {

// 19 December 2011 10:00, a Monday.
const OaDate kNow = MoonPhase::MakeOaDate(2011, 12, 19, 10);
const QDate kToday(2011, 12, 19);

struct Shown
{
    Shown()
    {
        QLocale::setDefault(QLocale(QStringLiteral("es_ES")));
        window = std::make_unique<frmMain>([] { return kNow; },
                                           [this](const QString &message) { errors << message; });
        window->show();
        // Active, so that the focus widget is known also on an X server.
        window->activateWindow();
        exposed = QTest::qWaitForWindowActive(window.get());
    }

    MonthCalendar *Calendar() const { return window->findChild<MonthCalendar *>("Calendar1"); }
    QTableView *View() const { return Calendar()->findChild<QTableView *>(); }
    // The open field, or nullptr.
    QLineEdit *Editor() const
    {
        // A closed field may wait for its deletion, hidden.
        for (auto *editor : window->findChildren<QLineEdit *>(QStringLiteral("fecha_escrita")))
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    // A key with the text it types, sent to the day grid as the keyboard would.
    void Type(const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        for (const QChar c : text)
        {
            const int key =
                c.isDigit() && c.unicode() < 128 ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown;
            QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(c));
            QCoreApplication::sendEvent(View(), &press);
        }
    }
    // A whole text at once, for characters outside the first plane.
    void TypeText(const QString &text) const
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(View(), &press);
    }
    // The widgets shown in the calendar now.
    QSet<QWidget *> VisibleWidgets() const
    {
        QSet<QWidget *> visible;
        for (QWidget *widget : window->findChildren<QWidget *>())
            if (widget->isVisible())
                visible.insert(widget);
        return visible;
    }

    std::unique_ptr<frmMain> window;
    QStringList errors;
    bool exposed = false;
};

OaDate DayAfter(const QDate &day)
{
    return OaDateOf(day.addDays(1));
}

} // namespace

class TestTypedDate : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void opensOnDigitsOnly_data();
    void opensOnDigitsOnly();
    void keypadDateAndEnter();
    void otherScriptsDigits();
    void escapeAndFocusLossClose();
    void refusalSelectsTheText();
    void fieldIsNoCellOfTheGrid();
    void keysAfterReturnGoToTheGrid();
};

void TestTypedDate::opensOnDigitsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    // clang-format off
    QTest::newRow("digit")              << "1"          << int(Qt::NoModifier)     << true;
    QTest::newRow("keypad digit")       << "1"          << int(Qt::KeypadModifier) << true;
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0661") << int(Qt::NoModifier)     << true;
    QTest::newRow("Persian digit")      << QStringLiteral("\u06F1") << int(Qt::NoModifier)     << true;
    QTest::newRow("full-width digit")   << QStringLiteral("\uFF11") << int(Qt::NoModifier)     << true;
    QTest::newRow("Ctrl+digit")         << "1"          << int(Qt::ControlModifier) << false;
    QTest::newRow("letter")             << "a"          << int(Qt::NoModifier)     << false;
    QTest::newRow("dot")                << "."          << int(Qt::NoModifier)     << false;
    QTest::newRow("keypad dot")         << "."          << int(Qt::KeypadModifier) << false;
    QTest::newRow("slash")              << "/"          << int(Qt::NoModifier)     << false;
    // clang-format on
}

void TestTypedDate::opensOnDigitsOnly()
{
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    Shown shown;
    QVERIFY(shown.exposed);
    QSignalSpy picks(shown.Calendar(), &MonthCalendar::picked);
    const QSet<QWidget *> before = shown.VisibleWidgets();
    shown.Type(text, Qt::KeyboardModifiers(modifiers));

    if (opens)
    {
        QVERIFY(shown.Editor() != nullptr);
        QCOMPARE(shown.Editor()->text(), text);
        QCOMPARE(QApplication::focusWidget(), shown.Editor());
        return;
    }
    // No field of ours, and none of Qt's calendar either: nothing new is shown.
    QCOMPARE(shown.Editor(), nullptr);
    QCOMPARE(shown.VisibleWidgets(), before);
    QCOMPARE(QApplication::focusWidget(), shown.View());
    QCOMPARE(picks.count(), 0);
    QCOMPARE(shown.Calendar()->selectedDate(), kToday);
}

void TestTypedDate::keypadDateAndEnter()
{
    Shown shown;
    QVERIFY(shown.exposed);
    QSignalSpy picks(shown.Calendar(), &MonthCalendar::picked);
    shown.Type(QStringLiteral("15/03/2030"), Qt::KeypadModifier);
    QVERIFY(shown.Editor() != nullptr);
    QCOMPARE(shown.Editor()->text(), QStringLiteral("15/03/2030"));
    QTest::keyClick(shown.Editor(), Qt::Key_Enter, Qt::KeypadModifier);

    QCOMPARE(picks.count(), 1);
    QCOMPARE(shown.Editor(), nullptr);
    QCOMPARE(shown.Calendar()->selectedDate(), QDate(2030, 3, 15));
    QCOMPARE(shown.window->WorkDateValue(), DayAfter(QDate(2030, 3, 15)));
    QCOMPARE(QApplication::focusWidget(), shown.View());
}

void TestTypedDate::otherScriptsDigits()
{
    Shown shown;
    QVERIFY(shown.exposed);
    QSignalSpy picks(shown.Calendar(), &MonthCalendar::picked);
    // Persian digits from a Persian keyboard, a full-width slash, and ASCII digits mixed in.
    shown.Type(QStringLiteral("\u06F1\u06F5\uFF0F03/\u06F2\u06F0\u06F3\u06F0"));
    QTest::keyClick(shown.Editor(), Qt::Key_Return);
    QCOMPARE(picks.count(), 1);
    QCOMPARE(shown.Calendar()->selectedDate(), QDate(2030, 3, 15));

    // A digit outside the first plane (Adlam) is one key with two QChars.
    shown.TypeText(QStringLiteral("\U0001E951"));
    QVERIFY(shown.Editor() != nullptr);
    shown.TypeText(
        QStringLiteral("\U0001E950/\U0001E951/\U0001E952\U0001E950\U0001E951\U0001E952"));
    QTest::keyClick(shown.Editor(), Qt::Key_Return);
    QCOMPARE(picks.count(), 2);
    QCOMPARE(shown.Calendar()->selectedDate(), QDate(2012, 1, 10));
}

void TestTypedDate::escapeAndFocusLossClose()
{
    Shown shown;
    QVERIFY(shown.exposed);
    QSignalSpy picks(shown.Calendar(), &MonthCalendar::picked);

    shown.Type(QStringLiteral("15/03"));
    QVERIFY(shown.Editor() != nullptr);
    QTest::keyClick(shown.Editor(), Qt::Key_Escape);
    QCOMPARE(shown.Editor(), nullptr);
    QCOMPARE(QApplication::focusWidget(), shown.View());

    // Leaving the field for another control closes it too, without a date.
    shown.Type(QStringLiteral("15/03/2030"));
    QVERIFY(shown.Editor() != nullptr);
    auto *monthButton = shown.window->findChild<QToolButton *>("qt_calendar_monthbutton");
    monthButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(shown.Editor(), nullptr);
    QCOMPARE(QApplication::focusWidget(), monthButton);

    QCOMPARE(picks.count(), 0);
    QCOMPARE(shown.Calendar()->selectedDate(), kToday);
    QCOMPARE(shown.window->WorkDateValue(), kNow);
}

void TestTypedDate::refusalSelectsTheText()
{
    Shown shown;
    QVERIFY(shown.exposed);
    QSignalSpy picks(shown.Calendar(), &MonthCalendar::picked);
    for (const QString &refused : {QStringLiteral("31/02/2030"), QStringLiteral("02/12/9999")})
    {
        shown.Type(refused);
        QTest::keyClick(shown.Editor(), Qt::Key_Return);
        QLineEdit *editor = shown.Editor();
        QVERIFY(editor != nullptr);
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(editor->selectedText(), refused);
        // Typing over the selection mends the whole text.
        QTest::keyClicks(editor, QStringLiteral("1/3/2030"));
        QCOMPARE(editor->text(), QStringLiteral("1/3/2030"));
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    QCOMPARE(picks.count(), 0);
}

void TestTypedDate::fieldIsNoCellOfTheGrid()
{
    Shown shown;
    QVERIFY(shown.exposed);
    shown.Type(QStringLiteral("1"));
    QLineEdit *editor = shown.Editor();
    QVERIFY(editor != nullptr);
    // A sibling of the grid: screen readers take the grid's children for its cells.
    QVERIFY(!shown.View()->isAncestorOf(editor));
    QCOMPARE(editor->parentWidget(), shown.View()->parentWidget());
    // Over the grid's bottom row.
    const QRect grid(shown.View()->mapTo(shown.window.get(), QPoint(0, 0)), shown.View()->size());
    QVERIFY(grid.contains(QRect(editor->mapTo(shown.window.get(), QPoint(0, 0)), editor->size())));
}

void TestTypedDate::keysAfterReturnGoToTheGrid()
{
    Shown shown;
    QVERIFY(shown.exposed);
    QSignalSpy picks(shown.Calendar(), &MonthCalendar::picked);
    shown.Type(QStringLiteral("15/03/2030"));
    QVERIFY(shown.Editor() != nullptr);

    // Return and five Left keys wait in the queue, as the keyboard delivers them: each goes to
    // whichever widget has the focus when it is handled. The pick's refresh runs them.
    QWindow *window = shown.window->windowHandle();
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
    QCoreApplication::processEvents();

    QCOMPARE(shown.Editor(), nullptr);
    QCOMPARE(picks.count(), 6);
    QCOMPARE(shown.Calendar()->selectedDate(), QDate(2030, 3, 10));
    QCOMPARE(shown.window->WorkDateValue(), DayAfter(QDate(2030, 3, 10)));
    QCOMPARE(QApplication::focusWidget(), shown.View());
    QVERIFY(shown.errors.isEmpty());
}

QTEST_MAIN(TestTypedDate)
#include "tst_typed_date.moc"
