// SPDX-License-Identifier: MIT
#include "date_input.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

enum class Field
{
    Day,
    Month,
    Year,
};

// The locale's short date format read as fields and the literal texts around them.
struct DateShape
{
    std::array<Field, 3> order;
    QString leading;  // before the first field
    QString trailing; // after the last field
};

bool IsFieldLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

// The order of day, month and year in the locale's short date format, by where each first
// appears ("d/M/yy" gives day, month, year; "M/d/yy" month, day, year), and the literal texts
// before the first and after the last; quoted text ('г') is literal.
DateShape ShapeOf(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::array<std::pair<qsizetype, Field>, 3> found{{
        {-1, Field::Day},
        {-1, Field::Month},
        {-1, Field::Year},
    }};
    QString literal;
    QString leading;
    bool anyField = false;
    for (qsizetype i = 0; i < format.size(); ++i)
    {
        const QChar c = format.at(i);
        if (c == u'\'')
        {
            // 'text' is literal, '' a quote.
            const qsizetype end = format.indexOf(u'\'', i + 1);
            if (end == i + 1)
                literal += u'\'';
            else
                literal += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end;
            continue;
        }
        if (!IsFieldLetter(c))
        {
            literal += c;
            continue;
        }
        auto &at = found[c == u'd' ? 0 : c == u'M' ? 1 : 2].first;
        if (at < 0)
            at = i;
        if (!anyField)
            leading = literal;
        anyField = true;
        literal.clear();
        while (i + 1 < format.size() && format.at(i + 1) == c)
            ++i;
    }
    // A format without one of them: the most common order.
    for (auto &[at, field] : found)
        if (at < 0)
            at = static_cast<qsizetype>(field) + format.size();
    std::sort(found.begin(), found.end());
    return {{found[0].second, found[1].second, found[2].second}, leading, literal};
}

// The text without its white space, for comparing literal texts however they are spaced.
QString Squeezed(const QString &text)
{
    QString squeezed;
    for (const QChar c : text)
        if (!c.isSpace())
            squeezed += c;
    return squeezed;
}

// Empty, or the format's literal text (spaced in any way, in any case).
bool IsOwnLiteral(const QString &typed, const QString &literal)
{
    const QString squeezed = Squeezed(typed);
    return squeezed.isEmpty() || squeezed.compare(Squeezed(literal), Qt::CaseInsensitive) == 0;
}

bool IsSign(char32_t c, const QLocale &locale)
{
    static constexpr std::array<char32_t, 7> kSigns{
        U'+', U'-', U'\u2212', U'\uFE62', U'\uFE63', U'\uFF0B', U'\uFF0D',
    };
    if (std::find(kSigns.begin(), kSigns.end(), c) != kSigns.end())
        return true;
    // The locale's own signs, less the direction marks some of them carry.
    for (const QString &sign : {locale.negativeSign(), locale.positiveSign()})
        for (const uint s : sign.toUcs4())
            if (s == c && QChar::category(char32_t{s}) != QChar::Other_Format)
                return true;
    return false;
}

bool IsDigit(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

// The text's characters as code points (digits outside the first plane take two QChars).
std::vector<char32_t> CodePoints(const QString &text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return {ucs4.begin(), ucs4.end()};
}

struct Digits
{
    int value = 0;
    int count = 0;
};

} // namespace

std::optional<QDate> TypedDate(const QString &typed, const QLocale &locale)
{
    // The text split into groups of digits and the texts around and between them.
    const std::vector<char32_t> text = CodePoints(typed);
    std::vector<Digits> groups;
    std::vector<QString> between{QString()}; // before each group, then after the last
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        if (!IsDigit(c))
        {
            between.back() += QString::fromUcs4(&c, 1);
            continue;
        }
        const bool startsGroup = i == 0 || !IsDigit(text[i - 1]);
        if (startsGroup)
        {
            // A sign right before the number, not right after the number before: its sign.
            if (i > 0 && IsSign(text[i - 1], locale) && (i < 2 || !IsDigit(text[i - 2])))
                return std::nullopt;
            groups.emplace_back();
            between.emplace_back();
        }
        Digits &group = groups.back();
        if (++group.count <= 4)
            group.value = group.value * 10 + QChar::digitValue(c);
    }
    const DateShape shape = ShapeOf(locale);
    if (groups.size() != 3 || !IsOwnLiteral(between.front(), shape.leading) ||
        !IsOwnLiteral(between.back(), shape.trailing))
        return std::nullopt;

    int day = 0;
    int month = 0;
    int year = 0;
    for (std::size_t i = 0; i < 3; ++i)
    {
        const Digits &digits = groups[i];
        switch (shape.order[i])
        {
        case Field::Day:
            if (digits.count > 2)
                return std::nullopt;
            day = digits.value;
            break;
        case Field::Month:
            if (digits.count > 2)
                return std::nullopt;
            month = digits.value;
            break;
        case Field::Year:
            if (digits.count != 4)
                return std::nullopt;
            year = digits.value;
            break;
        }
    }
    // QDate is invalid for a day its month lacks; it never carries into the next month.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool IsTypedDigit(const QString &text)
{
    const std::vector<char32_t> characters = CodePoints(text);
    return characters.size() == 1 && IsDigit(characters.front());
}

QString TypedDateHint(const QLocale &locale)
{
    QStringList parts;
    for (const Field field : ShapeOf(locale).order)
        parts << (field == Field::Day     ? QStringLiteral("día")
                  : field == Field::Month ? QStringLiteral("mes")
                                          : QStringLiteral("año"));
    return parts.join(QLatin1Char('/'));
}
