// SPDX-License-Identifier: MIT
#include "weekday_headers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFontMetricsF>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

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
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    QString best;
    while (clusters.toNextBoundary() > 0 && clusters.position() < text.size())
    {
        const QString start = text.left(clusters.position());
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

// The beginning most names share (the longest among those shared by the most names, at
// least three), so that what follows it tells them apart; empty when there is none.
QString SharedBeginning(const QStringList &names)
{
    QString best;
    qsizetype bestCount = 2;
    for (const QString &name : names)
    {
        for (qsizetype length = 1; length < name.size(); ++length)
        {
            const QString start = name.left(length);
            const auto count = std::count_if(names.begin(), names.end(), [&](const QString &n) {
                return n.size() > length && n.startsWith(start);
            });
            if (count > bestCount || (count == bestCount && count > 2 && length > best.size()))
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
    const QString key = locale.name() + QString::number(width) + option.font.key();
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
