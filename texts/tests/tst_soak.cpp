// SPDX-License-Identifier: MIT
// Soak over the days the calendar offers: for each picked day the moment shown (the day
// after, 00:00) gets a caption and a complete report without an error, and the figures
// keep their invariants. SOAK_STRIDE sets the step in days (default 61; 1 checks every
// day); the first and last 400 days are always checked day by day.
#include "phase_text.h"
#include "qt_dates.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace MoonPhase;

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void everyOfferedDay();
};

namespace {

constexpr qint64 kDenseDays = 400;
// Largest angle late in the longest lunation (about 29.835 days, 2nd century), and the
// smallest just before a new moon (half a second of tolerance).
constexpr float kMaxAngle = 363.8f;
constexpr float kMinAngle = -0.0001f;

qint64 Stride()
{
    const char *text = std::getenv("SOAK_STRIDE");
    const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return value >= 1 ? value : 61;
}

bool InReformGap(OaDate moment)
{
    return moment > MoonPhase::kSkippedDaysAfter && moment <= MoonPhase::kSkippedDaysUpTo;
}

// Returns an empty text when the day passes, else what failed.
QString CheckDay(const QDate &picked, const QLocale &locale)
{
    const OaDate work = AddDays(OaDateOf(picked), 1.0);
    const OaDate dayBefore = AddDays(work, -1.0);

    const QString caption = PhaseCaptionOf(work);
    if (caption.isEmpty() || (caption.startsWith(u' ') && !InReformGap(work)))
        return QStringLiteral("caption \"%1\"").arg(caption);

    const QString report = PhaseReport(work, locale);
    const qsizetype lines = report.count(QStringLiteral("\r\n")) + 1;
    if (lines != 7 && lines != 8)
        return QStringLiteral("%1 lines").arg(lines);
    if (report.endsWith(u'\n'))
        return QStringLiteral("trailing line break");

    const double now = DayCount(work);
    const OaDate nextNew = NextNewMoon(work);
    const OaDate nextFull = NextFullMoon(work);
    const OaDate lastNew = LastNewMoon(dayBefore);
    const OaDate lastFull = LastFullMoon(dayBefore);
    if (nextNew == 0.0 || nextFull == 0.0 || lastNew == 0.0 || lastFull == 0.0)
        return QStringLiteral("a neighbouring moon outside the dates");
    if (!(DayCount(nextNew) > now && DayCount(nextFull) > now))
        return QStringLiteral("a next moon not after the moment");
    if (!(DayCount(lastFull) < now && DayCount(lastNew) < now))
        return QStringLiteral("a previous moon not before the moment");

    const float illumination = Illumination(work);
    const float angle = PhaseAngle(work);
    if (!(illumination >= 0.0f && illumination <= 100.0f))
        return QStringLiteral("illumination %1").arg(illumination);
    if (!(angle >= kMinAngle && angle <= kMaxAngle))
        return QStringLiteral("phase angle %1").arg(angle);
    return {};
}

} // namespace

void TestSoak::everyOfferedDay()
{
    const QLocale locale(QLocale::Spanish, QLocale::Spain);
    const QDate first = kFirstOfferedDay;
    const QDate last = kLastOfferedDay;
    const qint64 span = first.daysTo(last);
    const qint64 stride = Stride();

    qint64 checked = 0;
    for (qint64 offset = 0; offset <= span;)
    {
        const QDate day = first.addDays(offset);
        QString failure;
        try
        {
            failure = CheckDay(day, locale);
        }
        catch (const std::exception &error)
        {
            failure = QString::fromUtf8(error.what());
        }
        if (!failure.isEmpty())
            QFAIL(qPrintable(day.toString(Qt::ISODate) + QStringLiteral(": ") + failure));
        ++checked;
        const bool dense = offset < kDenseDays || offset >= span - kDenseDays;
        offset = dense ? offset + 1 : std::min(offset + stride, span - kDenseDays);
    }
    qInfo("checked %lld days (stride %lld)", static_cast<long long>(checked),
          static_cast<long long>(stride));
}

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
