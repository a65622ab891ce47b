// SPDX-License-Identifier: MIT
// The Moon's disc, its phase marks and their outline.
#include "moon_drawing.h"

#include <QPainter>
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

// The disc and the outline's pen of the phase mark PaintPhaseMark draws in a cell, for the
// event marks drawn over it (tst_phase_marks checks that they stay centred on it).
QRectF MarkDisc(const QRectF &cell)
{
    const double diameter = std::min(cell.height() * 0.38, cell.width() * 0.2);
    const double margin = std::max(1.0, cell.width() * 0.04);
    return QRectF(cell.right() + 1.0 - margin - diameter, cell.center().y() - diameter / 2.0,
                  diameter, diameter);
}

double OutlineWidth(double diameter)
{
    return std::max(1.0, diameter / 10.0);
}

} // namespace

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

void PaintMoon(QPainter &painter, const QRectF &disc, double litShare, bool litOnRight)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kUnlit);
    painter.drawEllipse(disc);
    painter.setBrush(kLit);
    painter.drawPath(LitPart(disc, litShare, litOnRight));
    painter.restore();
}

void PaintPhaseMark(QPainter &painter, const QRectF &cell, MoonPhase::PhaseCode phase,
                    const QColor &background)
{
    if (phase < 0 || phase > 3)
        return;
    const MarkShape shape = kMarkShapes[phase];
    // Beside a centred two-digit day number, which takes about the middle third.
    const double diameter = std::min(cell.height() * 0.38, cell.width() * 0.2);
    const double margin = std::max(1.0, cell.width() * 0.04);
    const QRectF disc(cell.right() + 1.0 - margin - diameter, cell.center().y() - diameter / 2.0,
                      diameter, diameter);
    PaintMoon(painter, disc, shape.litShare, shape.litOnRight);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline = background.lightness() >= 128 ? kDarkOutline : kLightOutline;
    QPen pen(outline, std::max(1.0, diameter / 10.0));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);
    painter.restore();
}

void PaintEventMark(QPainter &painter, const QRectF &cell, PhaseEvent event,
                    const QColor &background)
{
    if (event == PhaseEvent::None)
        return;
    const bool onDark = background.lightness() < 128;
    const QRectF disc = MarkDisc(cell);
    const double diameter = disc.width();
    // A ring of this width over the disc's rim, reaching no further out than the phase
    // mark's outline, which the cell's margin holds.
    const auto ring = [&](const QColor &colour, double width) {
        const double inset = (width - OutlineWidth(diameter)) / 2.0;
        painter.setPen(QPen(colour, width));
        painter.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (IsEclipse(event))
    {
        const bool solar = event == PhaseEvent::SolarTotal || event == PhaseEvent::SolarAnnular ||
                           event == PhaseEvent::SolarHybrid || event == PhaseEvent::SolarPartial;
        const QColor solarRing = onDark ? kSolarEclipseRingOnDark : kSolarEclipseRing;
        ring(solar ? solarRing : kLunarEclipseRing, std::max(1.5, diameter / 4.0));
    }
    else
    {
        ring(kSupermoonMark, std::max(1.0, diameter / 7.0));
        // Rays in the room above and below the disc, a gap from its limb, against the
        // cell's background alone.
        const double gap = std::max(1.0, diameter / 7.0);
        const double length = std::max(3.0, diameter / 3.0);
        const double x = disc.center().x();
        painter.setPen(QPen(onDark ? kSupermoonRaysOnDark : kSupermoonMark,
                            std::max(2.0, diameter / 5.0), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(x, disc.top() - gap), QPointF(x, disc.top() - gap - length));
        painter.drawLine(QPointF(x, disc.bottom() + gap), QPointF(x, disc.bottom() + gap + length));
    }
    painter.restore();
}

} // namespace MoonDrawing
