// SPDX-License-Identifier: MIT
// The weekday headers of the month calendar: the locale's short names where all seven fit
// their cells, else a narrower form that still tells the days apart, never an elided one.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

QT_BEGIN_NAMESPACE
class QCalendarWidget;
QT_END_NAMESPACE

// Seven header texts, Monday first, that are distinct and each pass `fits`. In order of
// preference: the short names; the narrow names; the short names without a beginning that
// several share (Swahili "Juma-"), each cut to what fits; the short names each cut to
// what fits; the weekday numbers 1 to 7 in the locale's digits.
QStringList WeekdayHeaderTexts(const QLocale &locale,
                               const std::function<bool(const QString &)> &fits);

// Paints the header row of a calendar's day grid with WeekdayHeaderTexts for the cell
// width; other cells go to the delegate the grid had.
class WeekdayHeaderDelegate : public QStyledItemDelegate
{
public:
    WeekdayHeaderDelegate(const QCalendarWidget *calendar, QAbstractItemDelegate *cells,
                          QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The text the header cell of `day` shows at a cell width and font.
    QString HeaderText(Qt::DayOfWeek day, const QStyleOptionViewItem &option) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // The weekday of a header cell (1 Monday .. 7 Sunday), 0 for a header cell that shows no
    // weekday (the corner), -1 for a cell of the days.
    int DayOfColumn(const QModelIndex &index) const;

    const QCalendarWidget *calendar_;
    QAbstractItemDelegate *cells_;
    // The texts for the last locale, width and font asked about.
    mutable QString cacheKey_;
    mutable QStringList cache_;
};
