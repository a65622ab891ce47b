// SPDX-License-Identifier: MIT
// Dates typed in the calendar's day grid. A whole date in the order of the locale's short
// date, with a four-digit year, selects exactly that day; anything else selects nothing.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QAbstractItemView;
class QLineEdit;
class QLocale;
QT_END_NAMESPACE

// The day that `typed` names, read as day, month and year in the order of the locale's short
// date format: three groups of digits with anything else between them, the year of four
// digits, the day a day of that month (proleptic Gregorian, as QDate counts). Nothing is
// guessed: no two-digit years, no missing fields, no overflow into the next month.
std::optional<QDate> TypedDate(const QString &typed, const QLocale &locale);

// The fields of the locale's short date in their order, as a hint ("día/mes/año").
QString TypedDateHint(const QLocale &locale);

// A digit typed in a day grid opens a small line editor over the grid's bottom row, which
// takes the rest of the date. Return hands a valid date to `take`; when `take` refuses it or
// the text names no date, the editor stays open with its text selected and the system beeps.
// Escape or leaving the editor closes it without a date.
class TypedDateEntry : public QObject
{
    Q_OBJECT

public:
    using Take = std::function<bool(const QDate &day)>;

    TypedDateEntry(QAbstractItemView *grid, Take take);

    // The open editor, or nullptr.
    QLineEdit *Editor() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Open(const QString &first);
    void Commit();
    void Close();

    QAbstractItemView *grid_;
    Take take_;
    QLineEdit *editor_;
};
