// SPDX-License-Identifier: MIT
// The Moon as the window draws it, in the calendar's phase marks and in the window icon:
// a disc, unlit dark and lit light, the lit part bounded by the limb and an elliptic
// terminator, as seen from the northern hemisphere.
#pragma once

#include "moon_phase.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace MoonDrawing {

inline const QColor kLit(243, 236, 200); // pale cream
inline const QColor kUnlit(46, 58, 92);  // dark slate blue

// The lit part of the disc inscribed in `disc`: litShare (clamped to 0..1) of its area,
// on the right half's side (waxing) or the left half's side (waning). The terminator is
// half an ellipse whose half-width is |2 litShare - 1| times the radius, which gives the
// lit part exactly that share of the disc's area.
QPainterPath LitPart(const QRectF &disc, double litShare, bool litOnRight);

// The unlit disc, then its lit part, antialiased; nothing outside the disc.
void PaintMoon(QPainter &painter, const QRectF &disc, double litShare, bool litOnRight);

// The symbol of a principal phase in a calendar cell, at its right edge, vertically
// centred: new moon dark, first quarter lit on the right half, full moon lit, last
// quarter lit on the left half, each with a thin outline that stands out from the cell's
// background. Nothing for a code outside 0..3.
void PaintPhaseMark(QPainter &painter, const QRectF &cell, MoonPhase::PhaseCode phase,
                    const QColor &background);

} // namespace MoonDrawing
