// SPDX-License-Identifier: MIT
#include "typed_date.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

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

// Heard, not shown: the editor's description keeps its accents.
const QString kEditorName = QStringLiteral("Fecha escrita");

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

TypedDateEntry::TypedDateEntry(QAbstractItemView *grid, Take take)
    : QObject(grid), grid_(grid), take_(std::move(take)), editor_(nullptr)
{
    grid_->installEventFilter(this);
}

QLineEdit *TypedDateEntry::Editor() const
{
    return editor_;
}

bool TypedDateEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress)
    {
        auto *key = static_cast<QKeyEvent *>(event);
        if (editor_ != nullptr)
        {
            // Keys sent to the grid while the editor is open belong to the editor.
            QCoreApplication::sendEvent(editor_, key);
            return true;
        }
        const QString text = key->text();
        const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
        if (plain && text.size() == 1 && text.front().isDigit())
        {
            Open(text);
            return true;
        }
    }
    if (editor_ != nullptr && watched == editor_)
    {
        if (event->type() == QEvent::KeyPress)
        {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
            {
                Commit();
                return true;
            }
            if (key == Qt::Key_Escape)
            {
                Close();
                return true;
            }
        }
        else if (event->type() == QEvent::FocusOut)
        {
            Close();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TypedDateEntry::Open(const QString &first)
{
    const QLocale locale = grid_->locale();
    // A sibling of the grid, not its child: screen readers take the grid's children for its
    // cells and would not present the editor when it takes the focus.
    QWidget *host = grid_->parentWidget() != nullptr ? grid_->parentWidget() : grid_;
    editor_ = new QLineEdit(host);
    editor_->setObjectName(QStringLiteral("fecha_escrita"));
    editor_->setAccessibleName(kEditorName);
    editor_->setAccessibleDescription(TypedDateHint(locale));
    editor_->setPlaceholderText(TypedDateHint(locale));
    editor_->setMaxLength(16);
    // Over the bottom row of the grid, as wide as three days.
    const QRect area(grid_->viewport()->mapTo(host, QPoint(0, 0)), grid_->viewport()->size());
    const int height = editor_->sizeHint().height();
    const int width = area.width() * 3 / 7;
    editor_->setGeometry(area.center().x() - width / 2, area.bottom() - height, width, height);
    editor_->installEventFilter(this);
    editor_->show();
    // Focus before text: a screen reader that hears of the caret first skips the focus and
    // never says what the field is.
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->setText(first);
}

void TypedDateEntry::Commit()
{
    if (editor_ == nullptr)
        return;
    const std::optional<QDate> day = TypedDate(editor_->text(), grid_->locale());
    if (day.has_value() && take_(*day))
    {
        Close(); // the pick's refresh may have closed it already, when it let events run
        return;
    }
    if (editor_ == nullptr)
        return;
    // Nothing named, or a day not offered: nothing selected; the text stays to be mended.
    editor_->selectAll();
    QApplication::beep();
}

void TypedDateEntry::Close()
{
    if (editor_ == nullptr)
        return;
    QLineEdit *editor = std::exchange(editor_, nullptr);
    editor->removeEventFilter(this);
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->deleteLater();
    if (hadFocus)
        grid_->setFocus(Qt::OtherFocusReason);
}
