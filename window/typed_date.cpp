// SPDX-License-Identifier: MIT
#include "typed_date.h"

#include "accessibility.h"
#include "date_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <utility>

namespace {

// Heard, not shown: the editor's description keeps its accents.
const QString kEditorName = QStringLiteral("Fecha escrita");
// Heard when Return refuses the text, followed by the text.
const QString kNoDate = QStringLiteral("Fecha no válida: ");
const QString kDayNotOffered = QStringLiteral("Fecha fuera del calendario: ");

} // namespace

TypedDateEntry::TypedDateEntry(QAbstractItemView *grid, Offered offered, Take take)
    : QObject(grid), grid_(grid), offered_(std::move(offered)), take_(std::move(take)),
      editor_(nullptr)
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
        if (plain && IsTypedDigit(text))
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
    // Room for any locale's short date with a four-digit year (digits outside the first
    // plane take two QChars each) and a few spaces.
    editor_->setMaxLength(32);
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
    if (day.has_value() && offered_(*day))
    {
        // Closed first: the pick's refresh lets queued events run, and keys typed after
        // Return belong to the grid.
        Close();
        take_(*day);
        return;
    }
    // Nothing named, or a day not offered: nothing selected; the text stays to be mended.
    editor_->selectAll();
    QApplication::beep();
    // The beep gives no reason, and may not be heard at all.
    if (Announcer *announcer = Announcer::Of(grid_))
        announcer->AnnounceNow((day.has_value() ? kDayNotOffered : kNoDate) + editor_->text());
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
