// SPDX-License-Identifier: MIT
// The bridge between OaDate and Qt's dates: the clock's local time to the millisecond, and
// a moment's day after rounding to the nearest second.
#include "qt_dates.h"

#include <QTest>

#include <cmath>

using MoonPhase::OaDate;

class TestQtDates : public QObject
{
    Q_OBJECT

private slots:
    void toMillisecond_data();
    void toMillisecond();
    void dayOfMoment_data();
    void dayOfMoment();
};

void TestQtDates::toMillisecond_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<OaDate>("expected");

    // 19 December 2011 is day 40896; 30 December 1899 is day 0; 29 December 1899 06:00 is
    // -1.25 (the fraction counts forward from that day's midnight).
    QTest::newRow("one millisecond")
        << QDate(2011, 12, 19) << QTime(10, 0, 0, 1) << 40896.0 + (36000.0 + 0.001) / 86400.0;
    QTest::newRow("half a second")
        << QDate(2011, 12, 19) << QTime(10, 0, 0, 500) << 40896.0 + 36000.5 / 86400.0;
    QTest::newRow("last millisecond of a day")
        << QDate(2011, 12, 19) << QTime(23, 59, 59, 999) << 40896.0 + 86399.999 / 86400.0;
    QTest::newRow("epoch") << QDate(1899, 12, 30) << QTime(0, 0, 0, 250) << 0.25 / 86400.0;
    QTest::newRow("before the epoch")
        << QDate(1899, 12, 29) << QTime(6, 0, 0, 750) << -(1.0 + 21600.75 / 86400.0);
    QTest::newRow("midnight, no time given") << QDate(2011, 12, 19) << QTime() << 40896.0;
}

void TestQtDates::toMillisecond()
{
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(OaDate, expected);
    const OaDate got = time.isValid() ? OaDateOf(day, time) : OaDateOf(day);
    // A tenth of a millisecond: far below the step checked, far above rounding.
    QVERIFY2(std::fabs(got - expected) * 86400.0 < 1e-4,
             qPrintable(
                 QStringLiteral("%1, expected %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    // Back to the same day; the last millisecond rounds into the next one.
    QCOMPARE(DateOf(got), time == QTime(23, 59, 59, 999) ? day.addDays(1) : day);
}

void TestQtDates::dayOfMoment_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("dayAfter"); // 1 when the moment rounds into the next day

    QTest::newRow("23:59:59.400") << QTime(23, 59, 59, 400) << 0;
    QTest::newRow("23:59:59.600") << QTime(23, 59, 59, 600) << 1;
    QTest::newRow("00:00:00.000") << QTime(0, 0) << 0;
}

void TestQtDates::dayOfMoment()
{
    QFETCH(QTime, time);
    QFETCH(int, dayAfter);
    for (const QDate &day :
         {QDate(2011, 12, 19), QDate(1582, 10, 4), QDate(1899, 12, 29), QDate(100, 1, 18)})
        QCOMPARE(DateOf(OaDateOf(day, time)), day.addDays(dayAfter));
}

QTEST_GUILESS_MAIN(TestQtDates)
#include "tst_qt_dates.moc"
