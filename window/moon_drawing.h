// SPDX-License-Identifier: MIT
// The Moon as the window draws it, in the calendar's phase marks and in the window icon:
// a disc, unlit dark and lit light, the lit part bounded by the limb and an elliptic
// terminator, as seen from the northern hemisphere.
#pragma once

#include "moon_phase.h"
#include "phase_events.h"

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

// Fixed colours of the event marks, the same under any colour scheme. The light variants
// serve on a dark cell (the selected day's blue), where the usual ones would sink.
inline const QColor kSolarEclipseRing(200, 100, 0);        // dark amber
inline const QColor kSolarEclipseRingOnDark(255, 170, 40); // light amber
inline const QColor kLunarEclipseRing(200, 60, 30);        // copper red, on any cell
inline const QColor kSupermoonMark(0, 120, 215);           // bright blue
inline const QColor kSupermoonRaysOnDark(150, 210, 255);   // pale blue

// What an eclipse or a supermoon adds to the phase mark of its day, drawn after it on the
// same background: a thick ring on the disc's rim, amber for a solar eclipse (a dark disc
// ringed like the eclipsed Sun) and copper red for a lunar one; for a supermoon a thinner
// blue ring and two short rays, above and below the disc. Symmetric about the disc's
// vertical axis, so it needs no mirroring. Nothing for PhaseEvent::None.
void PaintEventMark(QPainter &painter, const QRectF &cell, PhaseEvent event,
                    const QColor &background);

} // namespace MoonDrawing
