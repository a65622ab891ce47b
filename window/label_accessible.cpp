// SPDX-License-Identifier: MIT
#include "label_accessible.h"

#include "fitting_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

namespace {

class TextLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextLabelAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QLabel *Label() const { return static_cast<QLabel *>(widget()); }
    // The label's text with plain line breaks ("\r\n" is one break).
    QString Plain() const
    {
        QString text = Label()->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return text;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && Label()->accessibleName().isEmpty())
            return Label()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = Label()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Label()->hasSelectedText())
            return;
        *startOffset = Label()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(Label()->selectedText().size());
    }
    int selectionCount() const override { return Label()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Label()->setSelection(0, 0);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0 && startOffset <= endOffset)
            Label()->setSelection(startOffset, endOffset - startOffset);
    }
    // A reading position of the screen reader's own: the label has no caret.
    int cursorPosition() const override { return std::min(caret_, characterCount()); }
    void setCursorPosition(int position) override
    {
        caret_ = std::clamp(position, 0, characterCount());
    }
    QString text(int startOffset, int endOffset) const override
    {
        return Plain().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Plain().size()); }
    // Each line of the text on a line of its own, from the top (the window's labels fit
    // their lines).
    QRect characterRect(int offset) const override
    {
        const QString text = Plain();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(Label()->font(), Label());
        // (lastIndexOf from -1 would search from the end)
        const auto lineStart =
            offset == 0 ? 0 : static_cast<int>(text.lastIndexOf(u'\n', offset - 1) + 1);
        const auto lineEnd = static_cast<int>(text.indexOf(u'\n', offset));
        const QString line = text.mid(lineStart, lineEnd < 0 ? -1 : lineEnd - lineStart);
        const auto lineNumber = static_cast<int>(text.left(lineStart).count(u'\n'));
        const QRect area = Label()->contentsRect();
        int left = area.left();
        if (Label()->alignment().testFlag(Qt::AlignHCenter))
            left += (area.width() - metrics.horizontalAdvance(line)) / 2;
        const QString before = line.left(offset - lineStart);
        const QRect local(left + metrics.horizontalAdvance(before),
                          area.top() + lineNumber * metrics.lineSpacing(),
                          std::max(1, metrics.horizontalAdvance(text.at(offset))),
                          metrics.height());
        return QRect(Label()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset)
            if (characterRect(offset).contains(point))
                return offset;
        return -1;
    }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    int caret_ = 0;
};

} // namespace

namespace LabelAccessible {

QAccessibleInterface *TextLabelInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String("FittingLabel"))
        return nullptr;
    auto *label = qobject_cast<FittingLabel *>(object);
    return label != nullptr ? new TextLabelAccessible(label) : nullptr;
}

} // namespace LabelAccessible
