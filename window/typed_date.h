// SPDX-License-Identifier: MIT
// Dates typed in the calendar's day grid: the field that takes them. The text is read by
// TypedDate (date_input.h).
#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QAbstractItemView;
class QLineEdit;
QT_END_NAMESPACE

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
