// SPDX-License-Identifier: MIT
// Whether a label's text is drawn whole, measured as QLabel lays a text out: each line
// within the contents less the indent QLabel documents (half an "x" on the aligned side of
// a framed label with no indent set), and all lines within the contents' height.
#pragma once

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>

inline bool DrawnWhole(const QLabel &label)
{
    const QFontMetricsF metrics(label.font(), &label);
    const QRect contents = label.contentsRect();
    int indent = label.indent();
    if (indent < 0)
        indent = label.frameWidth() > 0
                     ? QFontMetrics(label.font(), &label).horizontalAdvance(u'x') / 2
                     : 0;
    int width = contents.width();
    if (label.alignment() & Qt::AlignLeft)
        width -= indent;
    if (label.alignment() & Qt::AlignRight)
        width -= indent;
    const QStringList lines = label.text().split(QStringLiteral("\r\n"));
    for (const QString &line : lines)
    {
        if (metrics.horizontalAdvance(line) > width)
            return false;
    }
    const auto breaks = static_cast<double>(lines.size() - 1);
    return metrics.height() + breaks * metrics.lineSpacing() <= contents.height();
}
