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

// A digit typed in a day grid (of any script) opens a small line editor over the grid's bottom
// row, which takes the rest of the date. Return (or Enter) closes the editor and hands a date
// that `offered` accepts to `take`, so keys typed after Return go to the grid again while the
// pick runs; when the text names no date or one not offered, the editor stays open with its
// text selected and the system beeps. Escape or leaving the editor closes it without a date.
class TypedDateEntry : public QObject
{
    Q_OBJECT

public:
    using Offered = std::function<bool(const QDate &day)>;
    using Take = std::function<void(const QDate &day)>;

    TypedDateEntry(QAbstractItemView *grid, Offered offered, Take take);

    // The open editor, or nullptr.
    QLineEdit *Editor() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Open(const QString &first);
    void Commit();
    void Close();

    QAbstractItemView *grid_;
    Offered offered_;
    Take take_;
    QLineEdit *editor_;
};
