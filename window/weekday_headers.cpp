// SPDX-License-Identifier: MIT
#include "weekday_headers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFontMetricsF>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// The ends of the characters of `text` as a reader sees them (grapheme clusters), so that
// a cut never splits a character from its marks or a surrogate pair.
QList<qsizetype> CharacterEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    while (clusters.toNextBoundary() > 0)
        ends << clusters.position();
    return ends;
}

bool Distinct(QStringList texts)
{
    texts.sort();
    return std::adjacent_find(texts.begin(), texts.end()) == texts.end() &&
           !texts.contains(QString());
}

bool AllFit(const QStringList &texts, const std::function<bool(const QString &)> &fits)
{
    return std::all_of(texts.begin(), texts.end(), fits);
}

// The longest beginning of `text`, whole characters as the reader sees them, that fits.
QString LongestFittingStart(const QString &text, const std::function<bool(const QString &)> &fits)
{
    if (fits(text))
        return text;
    QString best;
    for (const qsizetype end : CharacterEnds(text))
    {
        const QString start = text.left(end);
        if (!fits(start))
            break;
        best = start;
    }
    return best;
}

QStringList EachCutToFit(const QStringList &texts, const std::function<bool(const QString &)> &fits)
{
    QStringList cut;
    for (const QString &text : texts)
        cut << LongestFittingStart(text, fits);
    return cut;
}

// The beginning of at least three characters that most names share (the longest among
// those shared by the most names, at least three), so that what follows it tells them
// apart (Swahili "Juma-tatu", "Juma-nne"); empty when there is none.
QString SharedBeginning(const QStringList &names)
{
    constexpr qsizetype kShortest = 3;
    QString best;
    qsizetype bestCount = 2;
    for (const QString &name : names)
    {
        const QList<qsizetype> ends = CharacterEnds(name);
        for (qsizetype k = kShortest - 1; k + 1 < ends.size(); ++k)
        {
            const QString start = name.left(ends[k]);
            const auto count = std::count_if(names.begin(), names.end(), [&](const QString &n) {
                return n.size() > start.size() && n.startsWith(start);
            });
            if (count > bestCount ||
                (count == bestCount && count > 2 && start.size() > best.size()))
            {
                best = start;
                bestCount = count;
            }
        }
    }
    return best;
}

} // namespace

QStringList WeekdayHeaderTexts(const QLocale &locale,
                               const std::function<bool(const QString &)> &fits)
{
    QStringList shortNames;
    QStringList narrowNames;
    for (int day = 1; day <= 7; ++day)
    {
        shortNames << locale.dayName(day, QLocale::ShortFormat);
        narrowNames << locale.standaloneDayName(day, QLocale::NarrowFormat);
    }
    if (Distinct(shortNames) && AllFit(shortNames, fits))
        return shortNames;
    if (Distinct(narrowNames) && AllFit(narrowNames, fits))
        return narrowNames;

    const QString shared = SharedBeginning(shortNames);
    if (!shared.isEmpty())
    {
        QStringList rests;
        for (const QString &name : shortNames)
            rests << (name.startsWith(shared) ? name.mid(shared.size()) : name);
        rests = EachCutToFit(rests, fits);
        if (Distinct(rests))
            return rests;
    }
    QStringList starts = EachCutToFit(shortNames, fits);
    if (Distinct(starts))
        return starts;

    QStringList numbers;
    for (int day = 1; day <= 7; ++day)
        numbers << locale.toString(day);
    return numbers;
}

WeekdayHeaderDelegate::WeekdayHeaderDelegate(const QCalendarWidget *calendar,
                                             QAbstractItemDelegate *cells, QObject *parent)
    : QStyledItemDelegate(parent), calendar_(calendar), cells_(cells)
{
}

int WeekdayHeaderDelegate::DayOfColumn(const QModelIndex &index) const
{
    if (calendar_->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ||
        index.row() != 0)
        return -1; // a day cell
    const int firstColumn =
        calendar_->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    if (index.column() < firstColumn)
        return 0;
    return (calendar_->firstDayOfWeek() - 1 + index.column() - firstColumn) % 7 + 1;
}

QString WeekdayHeaderDelegate::HeaderText(Qt::DayOfWeek day,
                                          const QStyleOptionViewItem &option) const
{
    // The room the style leaves for an item's text, as it measures it before eliding.
    const QStyle *style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const int width = option.rect.width() - 2 * margin;
    const QLocale locale = calendar_->locale();
    // The name alone would not tell Serbian in Cyrillic from Serbian in Latin letters.
    const QString key = locale.name() + QString::number(locale.script()) + u' ' +
                        QString::number(width) + option.font.key();
    if (key != cacheKey_)
    {
        const QFontMetricsF metrics(option.font, option.widget);
        cache_ = WeekdayHeaderTexts(
            locale, [&](const QString &text) { return metrics.horizontalAdvance(text) <= width; });
        cacheKey_ = key;
    }
    return cache_[day - 1];
}

void WeekdayHeaderDelegate::initStyleOption(QStyleOptionViewItem *option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int day = DayOfColumn(index);
    if (day > 0 && option->rect.width() > 0)
        option->text = HeaderText(static_cast<Qt::DayOfWeek>(day), *option);
}

void WeekdayHeaderDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (DayOfColumn(index) < 0)
        cells_->paint(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
}

QSize WeekdayHeaderDelegate::sizeHint(const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (DayOfColumn(index) < 0)
        return cells_->sizeHint(option, index);
    return QStyledItemDelegate::sizeHint(option, index);
}
