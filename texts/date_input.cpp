// SPDX-License-Identifier: MIT
#include "date_input.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace {

enum class Field
{
    Day,
    Month,
    Year,
};

// The order of day, month and year in the locale's short date format, by the first letter
// of each ("d/M/yy" gives day, month, year; "M/d/yy" month, day, year).
std::array<Field, 3> FieldOrder(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::array<std::pair<qsizetype, Field>, 3> found{{
        {format.indexOf(QLatin1Char('d')), Field::Day},
        {format.indexOf(QLatin1Char('M')), Field::Month},
        {format.indexOf(QLatin1Char('y')), Field::Year},
    }};
    // A format without one of them: the most common order.
    for (auto &[at, field] : found)
        if (at < 0)
            at = static_cast<qsizetype>(field) + format.size();
    std::sort(found.begin(), found.end());
    return {found[0].second, found[1].second, found[2].second};
}

} // namespace

std::optional<QDate> TypedDate(const QString &typed, const QLocale &locale)
{
    static const QRegularExpression kDate(
        QStringLiteral("^\\s*(\\d{1,4})\\D+(\\d{1,4})\\D+(\\d{1,4})\\s*$"));
    const QRegularExpressionMatch match = kDate.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    int day = 0;
    int month = 0;
    int year = 0;
    const std::array<Field, 3> order = FieldOrder(locale);
    for (int i = 0; i < 3; ++i)
    {
        const QString digits = match.captured(i + 1);
        switch (order[static_cast<std::size_t>(i)])
        {
        case Field::Day:
            if (digits.size() > 2)
                return std::nullopt;
            day = digits.toInt();
            break;
        case Field::Month:
            if (digits.size() > 2)
                return std::nullopt;
            month = digits.toInt();
            break;
        case Field::Year:
            if (digits.size() != 4)
                return std::nullopt;
            year = digits.toInt();
            break;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid() || date.day() != day || date.month() != month || date.year() != year)
        return std::nullopt;
    return date;
}

QString TypedDateHint(const QLocale &locale)
{
    QStringList parts;
    for (const Field field : FieldOrder(locale))
        parts << (field == Field::Day     ? QStringLiteral("día")
                  : field == Field::Month ? QStringLiteral("mes")
                                          : QStringLiteral("año"));
    return parts.join(QLatin1Char('/'));
}
