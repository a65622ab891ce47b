// SPDX-License-Identifier: MIT
// The Moon's disc, its phase marks and their outline.
#include "moon_drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace MoonDrawing {

namespace {

const QColor kDarkOutline(64, 64, 64);
const QColor kLightOutline(200, 200, 200);

// Share of the disc lit for each principal phase, and the side it is lit on.
struct MarkShape
{
    double litShare;
    bool litOnRight;
};

constexpr MarkShape kMarkShapes[] = {
    {0.0, true},  // new moon
    {0.5, true},  // first quarter
    {1.0, true},  // full moon
    {0.5, false}, // last quarter
};

// The lit part of the disc inscribed in `disc` (see PaintMoon).
QPainterPath LitPart(const QRectF &disc, double litShare, bool litOnRight)
{
    const double share = std::clamp(litShare, 0.0, 1.0);
    QPainterPath path;
    if (share <= 0.0)
        return path;
    if (share >= 1.0)
    {
        path.addEllipse(disc);
        return path;
    }
    const double radius = disc.width() / 2.0;
    const double halfWidth = std::fabs(2.0 * share - 1.0) * radius;
    const QRectF terminator(disc.center().x() - halfWidth, disc.top(), 2.0 * halfWidth,
                            disc.height());
    const bool gibbous = share > 0.5;
    // Qt's angles: 90 is the top, 270 the bottom, positive sweeps run counter-clockwise.
    path.moveTo(disc.center().x(), disc.top());
    path.arcTo(disc, 90.0, litOnRight ? -180.0 : 180.0); // the lit half of the limb
    // Back to the top along the terminator: into the other half when more than half is lit.
    path.arcTo(terminator, 270.0, (litOnRight == gibbous) ? -180.0 : 180.0);
    path.closeSubpath();
    return path;
}

} // namespace

void PaintMoon(QPainter &painter, const QRectF &disc, double litShare, bool litOnRight)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A full moon has no unlit disc beneath: where the limb's edge pixels are drawn twice,
    // the first layer shows through a little.
    if (litShare < 1.0)
    {
        painter.setBrush(kUnlit);
        painter.drawEllipse(disc);
    }
    painter.setBrush(kLit);
    painter.drawPath(LitPart(disc, litShare, litOnRight));
    painter.restore();
}

QTransform HemisphereView(const QRectF &disc, Hemisphere hemisphere)
{
    if (hemisphere == Hemisphere::North)
        return {};
    // x -> 2 cx - x
    return {-1.0, 0.0, 0.0, 1.0, 2.0 * disc.center().x(), 0.0};
}

QRectF MarkDisc(const QRectF &cell)
{
    const double diameter = std::min(cell.height() * 0.38, cell.width() * 0.2);
    const double margin = std::max(1.0, cell.width() * 0.04);
    return {cell.right() + 1.0 - margin - diameter, cell.center().y() - diameter / 2.0, diameter,
            diameter};
}

void PaintPhaseMark(QPainter &painter, const QRectF &cell, MoonPhase::PhaseCode phase,
                    const QColor &background, Hemisphere hemisphere)
{
    if (phase < 0 || phase > 3)
        return;
    const MarkShape shape = kMarkShapes[phase];
    const QRectF disc = MarkDisc(cell);
    painter.save();
    painter.setTransform(HemisphereView(disc, hemisphere), true);
    PaintMoon(painter, disc, shape.litShare, shape.litOnRight);

    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline = background.lightness() >= 128 ? kDarkOutline : kLightOutline;
    painter.setPen(QPen(outline, std::max(1.0, disc.width() / 10.0)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);
    painter.restore();
}

} // namespace MoonDrawing
