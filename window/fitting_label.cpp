// SPDX-License-Identifier: MIT
#include "fitting_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

FittingLabel::FittingLabel(QWidget *parent) : QLabel(parent), preferred_(font())
{
}

void FittingLabel::setPreferredFont(const QFont &font)
{
    preferred_ = font;
    Refit();
}

void FittingLabel::setText(const QString &text)
{
    QLabel::setText(text);
    Refit();
}

QRect FittingLabel::TextRect(const QFont &font) const
{
    QRect rect = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // A framed label without an indent of its own indents by half an "x" on its aligned
    // sides (QLabel does the same).
    int inset = indent();
    if (inset < 0 && frameWidth() > 0)
        inset = QFontMetrics(font, this).horizontalAdvance(u'x') / 2 - margin();
    if (inset > 0)
    {
        const Qt::Alignment align = alignment();
        if (align & Qt::AlignLeft)
            rect.setLeft(rect.left() + inset);
        if (align & Qt::AlignRight)
            rect.setRight(rect.right() - inset);
        if (align & Qt::AlignTop)
            rect.setTop(rect.top() + inset);
        if (align & Qt::AlignBottom)
            rect.setBottom(rect.bottom() - inset);
    }
    return rect;
}

bool FittingLabel::Fits(const QString &text, const QFont &font) const
{
    const QRect area = TextRect(font);
    const QFontMetricsF metrics(font, this);
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
    {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (std::ceil(metrics.horizontalAdvance(line)) > area.width())
            return false;
    }
    // No line wraps where QLabel draws it, and the lines fit the contents' height (the top
    // indent may overlap the descent of the last line, as it does at the preferred size).
    const QRectF drawn =
        metrics.boundingRect(QRectF(area), static_cast<int>(alignment() | Qt::TextWordWrap), text);
    const QRectF unwrapped = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text);
    const int height = contentsRect().height() - 2 * margin();
    return drawn.height() <= unwrapped.height() && std::ceil(unwrapped.height()) <= height;
}

void FittingLabel::Refit()
{
    const QString shown = text();
    const double preferredSize = preferred_.pointSizeF();
    QFont candidate = preferred_;
    bool fits = true;
    // A size in pixels has no points to step through.
    if (preferredSize > 0.0 && !shown.isEmpty())
    {
        // Steps counted from the preferred size, so 8.25 pt tries 8, 7.75, ... 6.
        const double smallest = std::min(preferredSize, kSmallestPointSize);
        double size = preferredSize;
        fits = Fits(shown, candidate);
        for (int step = 1; !fits && size > smallest; ++step)
        {
            size = std::max(preferredSize - step * kPointStep, smallest);
            candidate.setPointSizeF(size);
            fits = Fits(shown, candidate);
        }
    }
    // A text too wide even at the smallest size keeps each line on one line, cut at the
    // label's edge, rather than wrapping into lines the label has no room for.
    if (!fits && !oneLine_)
    {
        oneLine_ = true;
        wrapBeforeOneLine_ = wordWrap();
        setWordWrap(false);
    }
    else if (fits && oneLine_)
    {
        oneLine_ = false;
        setWordWrap(wrapBeforeOneLine_);
    }
    setFont(candidate);
}

void FittingLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        Refit();
}

void FittingLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A label gets its first resize event when it is shown, after polishing has given a
    // style sheet's border its room; this one refit serves both.
    Refit();
}
