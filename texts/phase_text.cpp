// SPDX-License-Identifier: MIT
// Texts of the main window that need no widgets.
#include "phase_text.h"

#include "phase_names.h"
#include "qt_dates.h"

#include <QDate>
#include <QList>
#include <QTime>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

const QString kPercentSign = QStringLiteral("%");
const QString kCompletePercent = QStringLiteral("100%");
const QString kBlank = QStringLiteral(" ");
const QString kLineBreak = QStringLiteral("\r\n");

const QString kIlluminationLabel = QStringLiteral("Iluminacion: ");
const QString kAngleLabel = QStringLiteral("Angulo: ");
const QString kNextFullLabel = QStringLiteral("Proxima luna llena: ");
const QString kLastFullLabel = QStringLiteral("Luna llena anterior: ");
const QString kNextNewLabel = QStringLiteral("Proxima luna nueva: ");
const QString kLastNewLabel = QStringLiteral("Luna nueva anterior: ");

// Letters are field codes in Qt's date and time patterns; a quote opens a literal.
bool IsPatternLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Index just past a quoted literal that starts at `start` ('' inside it is one quote).
qsizetype SkipQuoted(const QString &pattern, qsizetype start)
{
    qsizetype i = start + 1;
    while (i < pattern.size())
    {
        if (pattern[i] == u'\'')
        {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'')
                i += 2;
            else
                return i + 1;
        }
        else
        {
            ++i;
        }
    }
    return i;
}

// The locale's short date pattern with a two-digit year widened to four digits, so
// that years 100 to 9999 cannot be mistaken for one another.
QString FourDigitYearPattern(const QString &pattern)
{
    QString result;
    qsizetype i = 0;
    while (i < pattern.size())
    {
        if (pattern[i] == u'\'')
        {
            const qsizetype end = SkipQuoted(pattern, i);
            result += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == pattern[i])
            ++run;
        // Qt reads "yyy" as "yy" followed by a literal y: widen both.
        if (pattern[i] == u'y' && (run == 2 || run == 3))
            result += QStringLiteral("yyyy");
        else
            result += pattern.mid(i, run);
        i += run;
    }
    return result;
}

// Separators that only joined the time-zone name to the time ("HH:mm:ss, t").
bool IsZoneJoiner(QChar c)
{
    return c.isSpace() || c == u',' || c == u'\u060C' || c == u'\uFF0C' || c == u'\u3001';
}

// The locale's long time pattern without its time-zone field, the brackets around it and
// what joined it to the time ("H:mm:ss (t)" gives "H:mm:ss", "h:mm:ss AP, t" gives
// "h:mm:ss AP", "t HH:mm:ss" gives "HH:mm:ss").
QString TimePatternWithoutZone(const QString &pattern)
{
    QString result = pattern;
    qsizetype i = 0;
    while (i < result.size())
    {
        if (result[i] == u'\'')
        {
            i = SkipQuoted(result, i);
            continue;
        }
        if (result[i] != u't')
        {
            ++i;
            continue;
        }
        qsizetype left = i;
        qsizetype right = i;
        while (right < result.size() && result[right] == u't')
            ++right;
        if (left > 0 && right < result.size() &&
            ((result[left - 1] == u'(' && result[right] == u')') ||
             (result[left - 1] == u'[' && result[right] == u']')))
        {
            --left;
            ++right;
        }
        while (left > 0 && IsZoneJoiner(result[left - 1]))
            --left;
        if (left == 0)
        {
            while (right < result.size() && IsZoneJoiner(result[right]))
                ++right;
        }
        result.remove(left, right - left);
        i = left;
    }
    return result;
}

// The pattern with every unquoted field that Qt does not expand made expandable: a day
// period ("B", "b", which CLDR has and Qt 6.4 would print as a letter) becomes Qt's AM/PM
// field. Empty when some other letter would still be printed literally.
QString ExpandablePattern(const QString &pattern, QStringView knownLetters)
{
    QString result;
    qsizetype i = 0;
    while (i < pattern.size())
    {
        const QChar c = pattern[i];
        if (c == u'\'')
        {
            const qsizetype end = SkipQuoted(pattern, i);
            result += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // P after A is the second letter of Qt's "AP" or "ap".
        const bool secondOfAmPm =
            (c == u'P' || c == u'p') && i > 0 && (pattern[i - 1] == u'A' || pattern[i - 1] == u'a');
        if (!IsPatternLetter(c) || knownLetters.contains(c) || secondOfAmPm)
            result += pattern.mid(i, run);
        else if (c == u'B' || c == u'b')
            result += QStringLiteral("AP");
        else
            return QString();
        i += run;
    }
    return result;
}

// The clock time of the report: the locale's long time without its zone, with the
// locale's AM/PM text for a day period; the 24-hour form when the locale's pattern has a
// field Qt cannot write.
QString ClockPattern(const QLocale &locale)
{
    const QString pattern = ExpandablePattern(
        TimePatternWithoutZone(locale.timeFormat(QLocale::LongFormat)), u"hHmszaA");
    return pattern.isEmpty() ? QStringLiteral("HH:mm:ss") : pattern;
}

// The report's date: the locale's short date with a four-digit year; ISO order when the
// locale's pattern has a field Qt cannot write.
QString DayPattern(const QLocale &locale)
{
    const QString pattern =
        ExpandablePattern(FourDigitYearPattern(locale.dateFormat(QLocale::ShortFormat)), u"dMy");
    return pattern.isEmpty() ? QStringLiteral("yyyy-MM-dd") : pattern;
}

// A text with Latin digits written in the locale's own digits, which its date texts use.
QString InLocaleDigits(const QString &latin, const QLocale &locale)
{
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    if (zero.isEmpty() || zero.front() == u'0')
        return latin;
    QString text;
    for (const QChar c : latin)
    {
        if (c >= u'0' && c <= u'9')
        {
            const char32_t digit = zero.front() + static_cast<char32_t>(c.unicode() - u'0');
            text += QString::fromUcs4(&digit, 1);
        }
        else
        {
            text += c;
        }
    }
    return text;
}

// The date separator of the locale's short date: its first character that is not a
// field letter, a quote or an invisible direction mark (Arabic patterns put U+200F
// before each "/"). "/" when the pattern has none.
QString DateSeparator(const QLocale &locale)
{
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    for (const QChar c : pattern)
    {
        if (!IsPatternLetter(c) && c != u'\'' && c.category() != QChar::Other_Format)
            return QString(c);
    }
    return QStringLiteral("/");
}

// Text as a literal of a Qt date pattern.
QString QuotedLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QStringLiteral("'"), QStringLiteral("''"));
    return QStringLiteral("'") + quoted + QStringLiteral("'");
}

} // namespace

float Percentage(double Portion, double Total)
{
    // A value that cannot take part in the arithmetic (NaN, infinity) is a failure too.
    if (!std::isfinite(Portion) || !std::isfinite(Total))
        return -1.0F;
    if (Portion > Total)
        return -1.0F;
    if (Portion == 0.0)
        return 0.0F;
    if (Total == 0.0)
        return -1.0F; // division by zero, reached for a negative Portion
    const double result = Portion * 100.0 / Total;
    if (!std::isfinite(result) || std::fabs(result) > static_cast<double>(FLT_MAX))
        return -1.0F; // does not fit single precision
    return static_cast<float>(result);
}

QString WholeNumberText(double value)
{
    const double whole = std::round(value); // halves away from zero
    if (whole == 0.0)
        return QString();
    return QString::number(whole, 'f', 0);
}

QString NumberText(float value, const QLocale &locale)
{
    if (!std::isfinite(value))
        return locale.toString(static_cast<double>(value));
    if (value == 0.0F)
        return QStringLiteral("0");

    // The exact value of the float rounded to seven significant digits; the exponent
    // comes out of the same rounding, so 9.9999999e-5 becomes 1e-4 here. to_chars, unlike
    // printf, ignores the C locale that a Qt application sets from the environment.
    char buffer[32];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(std::fabs(value)),
                      std::chars_format::scientific, 6); // d.dddddde+XX
    const char *const e = std::find(buffer, written.ptr, 'e');
    QString digits =
        QString::fromLatin1(buffer, 1) + QString::fromLatin1(buffer + 2, e - buffer - 2);
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), written.ptr, exponent);
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    const QString separator = locale.decimalPoint();
    QString text = value < 0.0F ? QStringLiteral("-") : QString();
    if (exponent < -4 || exponent >= 7)
    {
        text += digits[0];
        if (digits.size() > 1)
            text += separator + digits.mid(1);
        text += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        text += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QChar(u'0'));
    }
    else if (exponent < 0)
    {
        text += QStringLiteral("0") + separator + QString(-exponent - 1, u'0') + digits;
    }
    else
    {
        const qsizetype integerDigits = exponent + 1;
        if (digits.size() <= integerDigits)
            text += digits + QString(integerDigits - digits.size(), u'0');
        else
            text += digits.left(integerDigits) + separator + digits.mid(integerDigits);
    }
    return InLocaleDigits(text, locale);
}

QString DateText(MoonPhase::OaDate moment, const QLocale &locale)
{
    const MoonPhase::DateParts parts = MoonPhase::SplitOaDate(moment);
    const QTime time(static_cast<int>(parts.hour), static_cast<int>(parts.minute),
                     static_cast<int>(parts.second));
    QString timeText = locale.toString(time, ClockPattern(locale));
    if (parts.year == 1899 && parts.month == 12 && parts.day == 30)
        return timeText;
    QString dateText = locale.toString(DateOf(parts), DayPattern(locale));
    if (parts.hour == 0 && parts.minute == 0 && parts.second == 0)
        return dateText;
    return dateText + kBlank + timeText;
}

std::int16_t HalfAngleOf(float phaseAngle)
{
    return MoonPhase::RoundToInt16(static_cast<double>(phaseAngle) / 2.0);
}

QString PhaseCaption(MoonPhase::OaDate moment, std::int16_t &HalfAngle)
{
    const auto quarterName = [moment] {
        return QString::fromStdString(MoonPhase::QuarterName(moment));
    };
    // The illumination is asked once: for one moment the engine gives the same value.
    const float illumination = MoonPhase::Illumination(moment);

    if (HalfAngle < 90)
    {
        // Waxing: the lit percentage, rounded halves away from zero.
        const QString percent = WholeNumberText(illumination);
        if (percent.isEmpty())
            return kNewMoonName;
        const QString s = percent + kPercentSign;
        if (s == kCompletePercent)
            return kFullMoonName;
        return quarterName() + kBlank + s;
    }

    // Waning: the unlit percentage D, rounded ties to even, kept in the caller's HalfAngle.
    HalfAngle = MoonPhase::RoundToInt16(100.0 - static_cast<double>(illumination));
    const QString unlit = WholeNumberText(Percentage(HalfAngle, 100));
    if (unlit.isEmpty())
        return quarterName() + kBlank + kCompletePercent;
    const QString s = unlit + kPercentSign;
    if (s == kCompletePercent)
        return kNewMoonName;
    return quarterName() + kBlank + s;
}

QString PhaseCaptionOf(MoonPhase::OaDate moment)
{
    std::int16_t halfAngle = HalfAngleOf(MoonPhase::PhaseAngle(moment));
    return PhaseCaption(moment, halfAngle);
}

QString CaptionText(const QString &caption, const QLocale &locale)
{
    return InLocaleDigits(caption, locale);
}

QString DateLine(MoonPhase::OaDate WorkDate, const QLocale &locale)
{
    const MoonPhase::DateParts parts = MoonPhase::SplitOaDate(WorkDate);
    const QString separator = QuotedLiteral(DateSeparator(locale));
    const QString pattern = QStringLiteral("dd") + separator + QStringLiteral("MM") + separator +
                            QStringLiteral("yyyy");
    return locale.dayName(static_cast<int>(parts.weekday), QLocale::LongFormat) + kBlank +
           locale.toString(DateOf(parts), pattern);
}

QString PhaseReport(MoonPhase::OaDate WorkDate, const QLocale &locale)
{
    const float illumination = MoonPhase::Illumination(WorkDate);
    const float angle = MoonPhase::PhaseAngle(WorkDate);
    // One caption decides both previous-moon lines; for one moment every call of
    // PhaseCaption gives the same text.
    std::int16_t halfAngle = HalfAngleOf(angle);
    const QString caption = PhaseCaption(WorkDate, halfAngle);

    QString report = kIlluminationLabel + NumberText(illumination, locale) + kLineBreak;
    report += kAngleLabel + NumberText(angle, locale) + kLineBreak + kLineBreak;

    report += kNextFullLabel + DateText(MoonPhase::NextFullMoon(WorkDate), locale);
    if (caption != kFullMoonName)
    {
        // The previous one is taken from the day before, so a full moon of the last
        // 24 hours is not listed as the previous one.
        const MoonPhase::OaDate dayBefore = MoonPhase::AddDays(WorkDate, -1);
        report +=
            kLineBreak + kLastFullLabel + DateText(MoonPhase::LastFullMoon(dayBefore), locale);
    }
    report += kLineBreak + kLineBreak;

    report += kNextNewLabel + DateText(MoonPhase::NextNewMoon(WorkDate), locale);
    if (caption != kNewMoonName)
    {
        const MoonPhase::OaDate dayBefore = MoonPhase::AddDays(WorkDate, -1);
        report += kLineBreak + kLastNewLabel + DateText(MoonPhase::LastNewMoon(dayBefore), locale);
    }
    return report;
}
